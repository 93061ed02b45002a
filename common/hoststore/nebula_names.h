/*
 * The host universe's 58 nebula names, stored in the host's own order. Host numbering starts at 1,
 * so host nebula n is kNebulaNames[n - 1]. Each name is at most kNebulaNameLength characters,
 * which matches what a sector record holds.
 */
#pragma once

// The 58 nebula names the host universe uses, in the host's order (entry 1 first).

#include <array>
#include <string_view>

namespace kald {

// With the size fixed at 58, a longer list fails to compile, while a shorter one leaves empty
// names at the end. For example, host nebula 1 is "Actacon" at index 0, and the longest entry,
// "The Queensland Province", uses all 23 characters.
inline constexpr std::array<std::string_view, 58> kNebulaNames = {
    "Actacon",
    "Aegyptus",
    "Ahmat Gragn",
    "Alba Longa",
    "Andromeda",
    "Antares Nebulae",
    "Anzu-Eagle",
    "Arfderydd",
    "Aurelia",
    "Baarlaam",
    "Bagratid",
    "Barlaam",
    "Beal-deig",
    "Bellerophon",
    "Benkei",
    "Birdoswald",
    "Charlemagne",
    "Clontarf",
    "Cygnia System",
    "Cymbeline",
    "Devanarda",
    "Diomedes",
    "DragonStar",
    "Dysenni",
    "Elffin",
    "Evander",
    "Excalibur",
    "Freyfaxi",
    "Gastonbury",
    "Halos Array",
    "Honalee",
    "Inanna",
    "Lough Corrib",
    "Mul Temb",
    "Orion System",
    "Polloxian Nebulae",
    "Polyxena",
    "Prilep",
    "Seven Sages",
    "Stygian Nebulae",
    "Tarterus",
    "The Draconian Galaxy",
    "The Ghengis Empire",
    "The Gwailor Array",
    "The Lodi System",
    "The Maxentian Empire",
    "The Palembang System",
    "The Queensland Province",
    "The Rovine Nebulae",
    "The Simurgh Zone",
    "The Slogovian Estates",
    "The Ulysses Cluster",
    "The Valdemarian Limits",
    "Titus",
    "Triskelion Spur",
    "Tszarnth Spur",
    "Vedala Erandi",
    "Vesta",
};

// Names of up to 23 characters, as the sector records hold them.
inline constexpr std::size_t kNebulaNameLength = 23;

}  // namespace kald
