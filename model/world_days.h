// The world-day table (world_days.cpp).
#pragma once

#include <cstdint>
#include "model/types.h"

// The observance days shown beside the feasts: 475 rows of `mytext` (each
// ended by 255 inside its 240-byte slot) with their dates. Rows 0..427 have
// fixed dates; rows 428..474 move from year to year: their date is 0 until
// the main window computes it, and the globals below hold their row numbers.
constexpr int world_day_slots = 480;
constexpr int world_day_bytes = 240;
extern mytext pagk[world_day_slots][world_day_bytes];
extern day_month pagk_dm[world_day_slots];
extern int32_t ar_pagk_1;   // rows in use: 475
extern mytext mother[36], father[36];   // "Ημέρα της Μητέρας", "Ημέρα του Πατέρα" as mytext
extern day_month gsee;   // shared scratch date; holds nothing between calls

// Rows of the movable world days, in row order (428..474).
extern uint16_t nefro, gamos, aytism, lepra, epilhc, spaui, spanies, ebook, pesontes, sleep_1, diskop, noise, kanavi,
    gelio, asma, piano, apodhm_1, apodhm_2, cooperat, faros, noe17, paralia, katoikia, arxitekt, birds, egg, orasi,
    streetart, xap, sofia, troxaio, antiagora, tuba, emporio, sklhr_plak, apostr_ast, surfing, admin, beer, geniada,
    ahelp, free_software, parhgoria, euronight, makedonikos_agonas, wine_tour, kyst_inosi;

// Fills the table, the row globals, mother and father. Needs the Greek
// letter table loaded. Cannot fail.
void build_world_day_table();
