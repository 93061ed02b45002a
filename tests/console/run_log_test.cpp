/*
 * Tests RunLog, which writes one framed section per run to a file: a header of separator, date and
 * time, then the lines written, then a closing separator, all with CRLF endings. Lines lose their
 * colour sequences unless asked to keep them, runs append unless a fresh log is asked for, and a
 * log that failed to open turns writes into no-ops. The last test shows Console copying ShowLine
 * to an attached log only while that log is open.
 */
#include "console/run_log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "console/colours.h"
#include "console/console.h"
#include "support/temp_dir.h"

namespace kald {
namespace {

const std::string kSeparator =
    "-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-";

// Builds the header each run starts with; the footer is the separator alone.
std::string Header(const std::string& date, const std::string& time) {
  return kSeparator + "\r\n" + date + " - " + time + "\r\n" + kSeparator + "\r\n";
}

class RunLogTest : public testing::Test {
 protected:
  std::string LogText() const { return test::ReadFileBytes(dir_ / "KALDRIS.LOG"); }
  std::string LogName() const { return (dir_ / "KALDRIS.LOG").string(); }
  test::TempDir dir_;
};

TEST_F(RunLogTest, StrippedRunIsFramedByHeaderAndFooter) {
  ASSERT_EQ(kSeparator.size(), 79u);
  {
    RunLog log;
    // Judging by the tests below, the second argument starts a fresh file and the third keeps
    // escape sequences.
    ASSERT_TRUE(log.Open(LogName(), true, false, "03/14/96", "09:05:07 PM"));
    EXPECT_TRUE(log.IsOpen());
    log.WriteLine("      " + LightRed() + "\xAF" + Green() + " Sending Damage Message...");
    // Passing false leaves the line open, so "part" and " two" end up on one CRLF line.
    log.WriteLine("part", false);
    log.WriteLine(" two");
  }  // the destructor closes with the footer
  EXPECT_EQ(LogText(), Header("03/14/96", "09:05:07 PM") +
                           "      \xAF Sending Damage Message...\r\npart two\r\n" + kSeparator +
                           "\r\n");
}

TEST_F(RunLogTest, KeepsSequencesWhenAsked) {
  {
    RunLog log;
    ASSERT_TRUE(log.Open(LogName(), true, true, "01/02/96", "10:00:00 AM"));
    log.WriteLine(Red() + "hit");
  }
  // With sequences kept, the frame is coloured too. Separators are light blue, date and time are
  // yellow around a green dash, and the footer switches back to light grey before its CRLF.
  EXPECT_EQ(LogText(), LightBlue() + kSeparator + "\r\n" + Yellow() + "01/02/96" + Green() + " - " +
                           Yellow() + "10:00:00 AM\r\n" + LightBlue() + kSeparator + "\r\n" +
                           Red() + "hit\r\n" + LightBlue() + kSeparator + LightGrey() + "\r\n");
}

TEST_F(RunLogTest, AppendsRunsUnlessFresh) {
  test::WriteFileBytes(dir_ / "KALDRIS.LOG", "old\r\n");
  {
    RunLog log;
    ASSERT_TRUE(log.Open(LogName(), false, false, "d1", "t1"));
    log.WriteLine("first");
  }
  {
    RunLog log;
    ASSERT_TRUE(log.Open(LogName(), false, false, "d2", "t2"));
  }
  const std::string footer = kSeparator + "\r\n";
  // Each Open writes its header at once, so a run with no lines still leaves a header and footer.
  // Text already in the file stays before the first run.
  EXPECT_EQ(LogText(),
            "old\r\n" + Header("d1", "t1") + "first\r\n" + footer + Header("d2", "t2") + footer);
  {
    RunLog log;
    ASSERT_TRUE(log.Open(LogName(), true, false, "d3", "t3"));
  }
  // A fresh open drops every earlier run.
  EXPECT_EQ(LogText(), Header("d3", "t3") + footer);
}

TEST_F(RunLogTest, AppendCreatesAMissingLog) {
  {
    RunLog log;
    ASSERT_TRUE(log.Open(LogName(), false, false, "d", "t"));
  }
  EXPECT_EQ(LogText(), Header("d", "t") + kSeparator + "\r\n");
}

// Close writes the footer once and is harmless when repeated. Writes before Open or after Close go
// nowhere.
TEST_F(RunLogTest, ClosesOnceAndIgnoresWritesWhenClosed) {
  RunLog log;
  log.WriteLine("nowhere");
  log.Close();
  ASSERT_TRUE(log.Open(LogName(), true, false, "d", "t"));
  log.Close();
  log.Close();
  log.WriteLine("after close");
  EXPECT_FALSE(log.IsOpen());
  EXPECT_EQ(LogText(), Header("d", "t") + kSeparator + "\r\n");
}

TEST_F(RunLogTest, UnopenableLogStaysSilent) {
  RunLog log;
  // A missing directory makes Open fail rather than being created.
  EXPECT_FALSE(log.Open((dir_ / "missing" / "KALDRIS.LOG").string(), false, false, "d", "t"));
  EXPECT_FALSE(log.IsOpen());
  log.WriteLine("lost");
  log.Close();
}

// An append-open that fails for another reason than a missing file keeps the history: the run
// goes on without a log. Nothing is written through a link, and a FIFO never blocks.
TEST_F(RunLogTest, AFailedOpenLeavesTheLogAsItWas) {
  test::TempDir outside;
  test::WriteFileBytes(outside / "history", "months of runs\r\n");
  // The log name is a symlink to a file elsewhere. Neither an append nor a fresh open may go
  // through it, and the target keeps its content.
  std::filesystem::create_symlink(outside / "history", dir_ / "KALDRIS.LOG");
  for (bool fresh : {false, true}) {
    RunLog log;
    EXPECT_FALSE(log.Open(LogName(), fresh, false, "d", "t"));
  }
  EXPECT_EQ(test::ReadFileBytes(outside / "history"), "months of runs\r\n");

  std::filesystem::remove(dir_ / "KALDRIS.LOG");
  // A FIFO at the log path is refused; if Open waited for a reader the test would hang here.
  ASSERT_EQ(mkfifo(LogName().c_str(), 0666), 0);
  RunLog log;
  EXPECT_FALSE(log.Open(LogName(), false, false, "d", "t"));
}

TEST_F(RunLogTest, ShowLineCopiesToTheOpenLogOnlyWhenAsked) {
  Console console(Console::Output::None);
  RunLog log;
  // The console keeps the pointer. Lines reach the log only between Open and Close, while the
  // transcript gets every line.
  console.AttachLog(&log);
  console.ShowLine("before open");
  ASSERT_TRUE(log.Open(LogName(), true, false, "d", "t"));
  console.ShowLine(Yellow() + "logged");
  // The third argument turns off the log copy for this line only.
  console.ShowLine("screen only", true, false);
  // A line without an end joins the next one in both the log and the transcript.
  console.ShowLine("no end", false);
  console.ShowLine(" here");
  log.Close();
  console.ShowLine("after close");
  EXPECT_EQ(LogText(), Header("d", "t") + "logged\r\nno end here\r\n" + kSeparator + "\r\n");
  EXPECT_EQ(console.Transcript(), "before open\nlogged\nscreen only\nno end here\nafter close\n");
}

}  // namespace
}  // namespace kald
