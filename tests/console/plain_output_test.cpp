// Plain output keeps no screen cells; the cursor, the window and the text must still follow
// exactly what the full screen model does, since progress lines and prompts are placed by them.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "console/console.h"

namespace kald::test {
namespace {

TEST(PlainOutput, FollowsTheScreenModelWithoutItsCells) {
  std::ostringstream out;
  Console plain(Console::Output::Plain, &out);
  Console model(Console::Output::None);
  std::mt19937 draw(3);
  const std::string texts[] = {"\x1b[1;31mred\x1b[0m", "a\tb", "long " + std::string(90, 'x'),
                               "\x1b[2J", "back\b\bspace", "\x1b[K", "\r\n", "\x1b[5;7H"};
  for (int step = 0; step < 600; ++step) {
    const auto pick = draw() % 12;
    for (Console* console : {&plain, &model}) {
      if (pick < 8) {
        console->Write(texts[pick]);
      } else if (pick < 10) {
        console->WriteLine("line " + std::to_string(step));
      } else if (pick == 10) {
        console->SetWindow(1, 1 + step % 20, 80, 25);
      } else {
        console->ClearScreen();
      }
    }
    ASSERT_EQ(plain.WhereX(), model.WhereX()) << "step " << step;
    ASSERT_EQ(plain.WhereY(), model.WhereY()) << "step " << step;
  }
  EXPECT_EQ(plain.Transcript(), model.Transcript());
  EXPECT_FALSE(out.str().empty());
}

}  // namespace
}  // namespace kald::test
