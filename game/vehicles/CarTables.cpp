// The part tables of the six bike models, in table order.
// Columns: unit key, detach direction, parts off first ('|'-joined), service tags, level, price,
// [wrench], persistent code, text slot, icon.
#include "game/vehicles/CarData.h"

// Sets the identity and the raw rows only; Init then runs SetPrice, SetParts and SetPartsPremium
// on the finished table. Those steps keep pointers to elements of mUnits, so each Row call belongs
// in the constructor: a later one could move the vector's storage and leave the pointers dangling.
C_1::C_1() {
    // CarData::Get searches by either of these two fields and returns the first match in mList, so
    // both must be unique among the models.
    mType = CarState::C_1;
    mTypeName = "C_1";
    // An empty third column means that nothing has to come off first. The text slot PartK5P is
    // used in all six tables, so new wording for it reaches every bike.
    Row(UnitData("C1_K1_Kolo", "Z", "", "I", 1, 500, WrenchState::Socket_17, "C1K16", TranslateState::PartK5P, "C1_K1_Opona"));
    // Removal is a chain: C1_K1_Szczeki waits for C1_K1_Kolo, and both C1_K1_Tarcza rows wait for
    // C1_K1_Szczeki. The names are plain strings that the compiler does not check, so a renamed
    // key must also be changed in the rows that wait for it.
    Row(UnitData("C1_K1_Szczeki", "-Z", "C1_K1_Kolo", "I", 1, 400, WrenchState::Normal_8, "C1K17", TranslateState::PartK6P, "C1_K_Szczeki"));
    // Without a wrench the code comes straight after the price. This row and the next share the
    // stem C1_K1_Tarcza, one marked with @ and the other with +KORVEX; SetPartsPremium links
    // variants by their premium group, so they need not be neighbours.
    Row(UnitData("C1_K1_Tarcza@:TP", "X", "C1_K1_Szczeki", "Im", 1, 200, "C1K18", TranslateState::PartK7, "C1_K_Tarcza"));
    // GetUnitCode stops at the first match, so C1K18 leads to the row above and only C1K19 leads
    // here. A new row needs a code that no other row of its table has.
    Row(UnitData("C1_K1_Tarcza+KORVEX:TPD", "X", "C1_K1_Szczeki", "I", 1, 200, "C1K19", TranslateState::PartK7D, "C1_K_TarczaPERMIUM"));  // formerly C1K18, shared with an earlier row
    Row(UnitData("C1_K2_PrzeniesienieNapedu@:D", "-X", "", "Im", 5, 150, WrenchState::Normal_8, "C1K22", TranslateState::PartK1, "C1_K_PrzeniesienieNapedu"));
    Row(UnitData("C1_K2_PrzeniesienieNapedu+KORVEX:DD", "-X", "", "I", 5, 150, WrenchState::Normal_8, "C1K23", TranslateState::PartK1D, "C1_K_PrzeniesienieNapeduPREMIUM"));
    Row(UnitData("C1T_K2_Kolo", "-Z", "", "I", 1, 500, WrenchState::Socket_17, "C1K28", TranslateState::PartK5T, "C1_K2_Opona"));
    Row(UnitData("C1_K2_AmorL", "X", "", "I", 1, 500, WrenchState::Socket_17, "C1K34", TranslateState::PartK12L, "C1_K2_AmorL"));
    Row(UnitData("C1_K2_AmorR", "-X", "", "I", 1, 500, WrenchState::Socket_17, "C1K35", TranslateState::PartK12P, "C1_K2_AmorR"));
    // The chain of this wheel mixes prefixes: C1T_K2_Kolo, then C1T_K2_Szczeki, then the
    // C1_K2_Tarcza rows without the T.
    Row(UnitData("C1T_K2_Szczeki", "Z", "C1T_K2_Kolo", "I", 1, 400, WrenchState::Normal_8, "C1K2229", TranslateState::PartK6T, "C1_K_SzczekiT"));
    Row(UnitData("C1_K2_Tarcza@:TP", "X", "C1T_K2_Szczeki", "Im", 1, 200, "C1K30", TranslateState::PartK7, "C1_K_Tarcza"));
    Row(UnitData("C1_K2_Tarcza+KORVEX:TPD", "X", "C1T_K2_Szczeki", "I", 1, 200, "C1K31", TranslateState::PartK7D, "C1_K_TarczaPERMIUM"));  // formerly C1K30, shared with an earlier row
    Row(UnitData("C1_K2_Tlokhamulcowy@", "-X", "", "Im", 2, 500, WrenchState::Normal_6, "C1K32m", TranslateState::PartK9, "C1_K_Tlokhamulcowy"));
    Row(UnitData("C1_K2_Tlokhamulcowy+KORVEX", "-X", "", "I", 2, 500, WrenchState::Normal_14, "C1K33", TranslateState::PartK9D, "C1_K_TlokhamulcowyPREMIUM"));
    // Icons do not follow the key: C1_R_Swiatla3 shows C1_R_Swiatla1 and the other way round,
    // while C1_R_Swiatla2 has its own number.
    Row(UnitData("C1_R_Swiatla3", "-Z", "", "f", 1, 150, "C1R1", TranslateState::PartR1, "C1_R_Swiatla1"));
    Row(UnitData("C1_R_Swiatla2", "Z", "", "e", 1, 150, "C1R2", TranslateState::PartR2, "C1_R_Swiatla2"));
    Row(UnitData("C1_R_Swiatla1", "Z", "", "e", 2, 50, "C1R3", TranslateState::PartR3, "C1_R_Swiatla3"));
    // Row order is not removal order. C1_P_RuraA and C1_P_RuraB stand before the rows they wait
    // for, C1_P_TlumikA1 and C1_P_TlumikA2, and C1_P_RuraC waits for none.
    Row(UnitData("C1_P_RuraA", "-X", "C1_P_TlumikA1", "R", 2, 150, WrenchState::Normal_6, "C1P4", TranslateState::PartP2, "C1_P_RuraA"));
    Row(UnitData("C1_P_RuraB", "-X", "C1_P_TlumikA2", "R", 2, 150, WrenchState::Normal_6, "C1P5", TranslateState::PartP4, "C1_P_RuraB"));
    Row(UnitData("C1_P_RuraC", "-X", "", "R", 2, 150, WrenchState::Normal_6, "C1P6", TranslateState::PartP3, "C1_P_RuraC"));
    Row(UnitData("C1_P_TlumikA1", "-Z", "", "R", 1, 250, WrenchState::Normal_8, "C1P7", TranslateState::PartP5, "C1_P_TlumikA1"));
    Row(UnitData("C1_P_TlumikA2", "-Z", "", "R", 1, 205, WrenchState::Normal_8, "C1P8", TranslateState::PartP6, "C1_P_TlumikA2"));
    // Of the three rows that shared C1S3, this one comes first and keeps it, so stored data with
    // that code resolves here and not to C1_S_FiltrOleju.
    Row(UnitData("C1_S_PompaPaliwa@", "-Y", "", "An", 6, 140, WrenchState::Normal_10, "C1S3", TranslateState::PartP13, "C1_P_PompaPaliwa"));
    Row(UnitData("C1_S_PompaPaliwa+KORVEX", "-Y", "", "A", 6, 140, WrenchState::Normal_10, "C1S4", TranslateState::PartP13D, "C1_P_PompaPaliwaKORVEXE"));  // formerly C1S3, shared with an earlier row
    Row(UnitData("C1_S_Chlodnica", "Z", "", "A", 1, 350, WrenchState::Normal_8, "C1S1", TranslateState::PartS1, "C1_S_Chlodnica"));
    Row(UnitData("C1_S_Gaznik", "-Z", "C1_S_Pasek", "A", 9, 500, WrenchState::Normal_8, "C1S2", TranslateState::PartS2, "C1_S_Gaznik"));
    Row(UnitData("C1_S_FiltrOleju", "Y", "", "A", 1, 35, "C1S5", TranslateState::PartS3, "C1_S_FiltrOleju"));  // formerly C1S3, shared with an earlier row
    Row(UnitData("C1_S_Glowica", "-Y", "", "A", 6, 600, WrenchState::Normal_10, "C1S7", TranslateState::PartS6, "C1_S_Glowica"));
    // The price column of this table adds up to 8170, both rows of each variant pair included, so
    // SetPrice adds 817 and arrives at 8987.
    Row(UnitData("C1_S_PokrywaZaworow", "-Y", "C1_S_FiltrPowietrza", "A", 1, 250, "C1S9", TranslateState::PartS8, "C1_S_PokrywaZaworow"));
}

// Tags go with the bike and the group: here J marks the K rows, S the P rows and B the S rows,
// where C_1 has I, R and A. A row copied between tables therefore needs new tags as well as a new
// key and code.
Car_2::Car_2() {
    mType = CarState::Car_2;
    mTypeName = "Car_2";
    Row(UnitData("C2_K1_Kolo", "Y", "", "J", 1, 750, WrenchState::Socket_19, "C2K16", TranslateState::PartK5P, "C2_K_KoloP"));
    Row(UnitData("C2_K1_Szczeki", "-Z", "", "J", 1, 450, WrenchState::Normal_8, "C2K17", TranslateState::PartK6P, "C2_K_Szczeki"));
    // The codes jump from C2K18 to C2K21. They have to be distinct, not consecutive, and because
    // they are persistent, renumbering to close the gap would make a stored code miss or reach
    // another row.
    Row(UnitData("C2_K1_Tarcza", "X", "", "J", 2, 250, "C2K18", TranslateState::PartK7P, "C2_K_TarczaP"));
    Row(UnitData("C2_K2_PrzeniesienieNapedu", "X", "", "J", 6, 230, WrenchState::Normal_8, "C2K21", TranslateState::PartK1, "C2_K_PrzeniesienieNapedu"));
    Row(UnitData("C2T_K2_Kolo", "-Z", "", "J", 2, 750, WrenchState::Socket_19, "C2K26", TranslateState::PartK5T, "C2_K_KoloT"));
    Row(UnitData("C2T_K2_Szczeki", "-Y", "", "J", 2, 450, WrenchState::Normal_8, "C2K27", TranslateState::PartK6T, "C2_K_SzczekiT"));
    Row(UnitData("C2T_K2_Tarcza", "-X", "", "J", 2, 300, "C2K28", TranslateState::PartK7T, "C2_K_TarczaT"));
    Row(UnitData("C2_K2_Wahacz2@", "-Y", "", "Jm", 8, 700, WrenchState::Normal_14, "C2K29m", TranslateState::PartK9, "C2_K_Wahacz2"));
    Row(UnitData("C2_K2_Wahacz2+KORVEX", "-Y", "", "J", 8, 700, WrenchState::Normal_14, "C2K30", TranslateState::PartK9D, "C2_K_Wahacz2KORVEXE"));
    // Each of the four lights has an icon with another number than its key: 2 shows 4, 1 shows 2,
    // 3 shows 1 and 4 shows 3. Both e rows detach along Z and both f rows along -Z.
    Row(UnitData("C2_R_Swiatla2", "Z", "", "e", 2, 180, "C2R1", TranslateState::PartR3, "C2_R_Swiatla4"));
    Row(UnitData("C2_R_Swiatla1", "Z", "", "e", 2, 220, "C2R2", TranslateState::PartR2, "C2_R_Swiatla2"));
    Row(UnitData("C2_R_Swiatla3", "-Z", "", "f", 3, 70, "C2R3", TranslateState::PartR1C2, "C2_R_Swiatla1"));
    Row(UnitData("C2_R_Swiatla4", "-Z", "", "f", 3, 100, "C2R4", TranslateState::PartR4C2, "C2_R_Swiatla3"));
    Row(UnitData("C2_P_RuraA", "Z", "", "S", 3, 180, WrenchState::Normal_6, "C2P4", TranslateState::PartP8, "C2_P_RuraA"));
    Row(UnitData("C2_P_TlumikA1", "-Z", "", "S", 2, 300, WrenchState::Normal_8, "C2P7", TranslateState::PartP5C2, "C2_P_TlumikA1"));
    Row(UnitData("C2_S_Akumulator", "Z", "", "B", 2, 450, WrenchState::Normal_8, "C2S1", TranslateState::PartS1, "C2_S_Akumulator"));
    Row(UnitData("C2_S_Rozrusznik", "-X", "C2_S_Pasek", "B", 10, 700, WrenchState::Normal_8, "C2S2", TranslateState::PartS10, "C2_S_Rozrusznik"));
    Row(UnitData("C2_S_FiltrPowietrza", "-Z", "", "B", 3, 150, "C2S3", TranslateState::PartS3C, "C2_S_FiltrPowietrza"));
    Row(UnitData("C2_S_Kable", "-Y", "C2_S_Pokrywa", "B", 4, 100, "C2S5", TranslateState::PartS5, "C2_S_Kable"));
    Row(UnitData("C2_S_Kolektor", "-Y", "", "B", 7, 210, WrenchState::Normal_10, "C2S6", TranslateState::PartS6, "C2_S_Kolektor"));
    Row(UnitData("C2_S_Gaznik", "-Z", "C2_S_FiltrPowietrza", "B", 4, 470, WrenchState::Normal_8, "C2S9", TranslateState::PartS2, "C2_S_Gaznik"));
    // The variant below costs 300 against 250 here, and SetPrice counts both, so the pair puts 550
    // into the sum.
    Row(UnitData("C2_S_PompaPaliwa@", "-Y", "", "Bn", 6, 250, WrenchState::Normal_10, "C2S11", TranslateState::PartS20, "C2_P_PompaPaliwa"));
    Row(UnitData("C2_S_PompaPaliwa+KORVEX", "-Y", "", "B", 6, 300, WrenchState::Normal_10, "C2S12", TranslateState::PartS20, "C2_P_PompaPaliwaKORVEXE"));
}

// The price column adds up to 15385. A tenth of that is 1538.5, which SetPrice cuts to 1538, so
// the bike costs 16923 and not 16924.
Car_3::Car_3() {
    mType = CarState::Car_3;
    mTypeName = "Car_3";
    Row(UnitData("C3_O_Szyba1", "-Y", "", "a", 4, 250, "C3O1", TranslateState::PartO1, "C3_O_Szyba1"));
    Row(UnitData("C3_K1_Kolo", "Z", "", "K", 4, 850, WrenchState::Socket_17, "C3K17", TranslateState::PartK5P, "C3_K_OponaP"));
    Row(UnitData("C3_K1_Szczeki", "Y", "", "K", 5, 475, WrenchState::Normal_8, "C3K18", TranslateState::PartK6C3P, "C3_K_SzczekiP"));
    Row(UnitData("C3_K1_Tarcza@:TP", "Z", "", "Km", 6, 270, "C3K19", TranslateState::PartK7C3P, "C3_K_tarczaP"));
    Row(UnitData("C3_K1_Tarcza+KORVEX:TPD", "Z", "", "K", 6, 270, "C3K20", TranslateState::PartK7C3PD, "C3_K_tarczaPKORVEXE"));
    Row(UnitData("C3_K2_PrzeniesienieNapedu@:D", "-X", "", "Km", 8, 300, WrenchState::Normal_8, "C3K23", TranslateState::PartK1, "C3_K_PrzeniesienieNapedu"));
    Row(UnitData("C3_K2_PrzeniesienieNapedu+KORVEX:DD", "-X", "", "K", 8, 350, WrenchState::Normal_8, "C3K24", TranslateState::PartK1D, "C3_K_PrzeniesienieNapeduKORVEXE"));
    Row(UnitData("C3T_K2_Kolo", "Z", "", "K", 4, 850, WrenchState::Socket_17, "C3K29", TranslateState::PartK5T, "C3_K_OponaT"));
    Row(UnitData("C3T_K2_Szczeki", "-Z", "", "K", 5, 475, WrenchState::Normal_8, "C3K30", TranslateState::PartK6T, "C3_K_SzczekiT"));
    Row(UnitData("C3T_K2_Tarcza@:TP", "X", "", "Km", 6, 300, "C3K31", TranslateState::PartK7T, "C3_K_tarczaT"));
    Row(UnitData("C3T_K2_Tarcza+KORVEX:TPD", "X", "", "K", 6, 325, "C3K32", TranslateState::PartK7TD, "C3_K_tarczaTKORVEXE"));
    // C3K23 was shared by three rows and now belongs to C3_K2_PrzeniesienieNapedu@ alone, which is
    // where GetUnitCode takes it. C3K25 and C3K26 come after C3K32 in the table, as codes need not
    // ascend.
    Row(UnitData("C3_K2_AmorR", "-X", "", "K", 8, 300, WrenchState::Normal_8, "C3K25", TranslateState::PartK12P, "C3_K2_AmorR"));  // formerly C3K23, shared with an earlier row
    Row(UnitData("C3_K2_AmorL", "X", "", "K", 8, 300, WrenchState::Normal_8, "C3K26", TranslateState::PartK12L, "C3_K2_AmorL"));  // formerly C3K23, shared with an earlier row
    // The lights detach along Y here and along Z in the first two bikes, again with opposite signs
    // for e and f, so a direction cannot be carried over from another table.
    Row(UnitData("C3_R_Swiatla1", "-Y", "", "e", 4, 350, "C3R1", TranslateState::PartR2, "C3_R_Swiatla1"));
    Row(UnitData("C3_R_Swiatla2", "-Y", "", "e", 4, 200, "C3R2", TranslateState::PartR3, "C3_R_Swiatla4"));
    Row(UnitData("C3_R_Swiatla3", "Y", "", "f", 5, 120, "C3R3", TranslateState::PartR4C2, "C3_R_Swiatla3"));
    Row(UnitData("C3_R_Swiatla4", "Y", "", "f", 5, 200, "C3R4", TranslateState::PartR1C2, "C3_R_Swiatla2"));
    Row(UnitData("C3_P_Katalizator", "Z", "", "T", 9, 750, WrenchState::Normal_10, "C3P1", TranslateState::PartP1, "C3_P_Katalizator"));
    // This row and the next form a mirrored pair: A comes off along -X with the slot ending in R,
    // B along X with the slot ending in L. Swapping just one of these columns would break the
    // match.
    Row(UnitData("C3_P_RuraA", "-X", "", "T", 5, 300, WrenchState::Normal_6, "C3P4", TranslateState::PartP4C3R, "C3_P_RuraA"));
    Row(UnitData("C3_P_RuraB", "X", "", "T", 5, 300, WrenchState::Normal_6, "C3P5", TranslateState::PartP4C3L, "C3_P_RuraB"));
    Row(UnitData("C3_P_TlumikA", "Y", "", "T", 4, 200, WrenchState::Normal_8, "C3P7", TranslateState::PartP7C3R, "C3_P_TlumikA"));
    Row(UnitData("C3_P_TlumikB", "Y", "", "T", 7, 200, WrenchState::Normal_8, "C3P8", TranslateState::PartP7C3L, "C3_P_TlumikB"));
    Row(UnitData("C3_S_Chlodnica", "-Y", "", "C", 4, 400, WrenchState::Normal_8, "C3S1", TranslateState::PartS1, "C3_S_Chlodnica"));
    Row(UnitData("C3_S_Rozrusznik", "-X", "", "C", 12, 750, WrenchState::Normal_8, "C3S2", TranslateState::PartS10, "C3_S_Rozrusznik"));
    Row(UnitData("C3_S_FiltrPowietrza", "Y", "", "C", 5, 150, "C3S3", TranslateState::PartS3C, "C3_S_FiltrPowietrza"));
    // C3_S_Kable shows C3_S_PrzewodyPaliwowe and the next row's icon starts with C3_C_, so take
    // icon names as written instead of building them from the key.
    Row(UnitData("C3_S_Kable", "-Z", "", "C", 6, 200, "C3S4", TranslateState::PartS5, "C3_S_PrzewodyPaliwowe"));
    Row(UnitData("C3_S_PokrywaZaworow", "-Z", "", "C", 9, 500, WrenchState::Normal_10, "C3S5", TranslateState::PartS8, "C3_C_PokrywaZaworow"));
    Row(UnitData("C3_S_RuryDolotowe@", "Y", "", "Cn", 6, 500, WrenchState::Normal_8, "C3S8", TranslateState::PartS10B, "C3_S_RuryDolotowe"));
    Row(UnitData("C3_S_RuryDolotowe+KORVEX", "Y", "", "C", 6, 500, WrenchState::Normal_8, "C3S9", TranslateState::PartS12D, "C3_S_RuryDolotoweKORVEXE"));
    Row(UnitData("C3_S_PokrywaSprzegla", "X", "", "C", 10, 400, "C3S10", TranslateState::PartS9A, "C3_S_PokrywaSprzegla"));
    Row(UnitData("C3_S_Wtryskiwacz", "Y", "", "C", 11, 550, WrenchState::Normal_10, "C3S11", TranslateState::PartS10A, "C3_S_Wtryskiwacz"));
    Row(UnitData("C3_S_Glowica", "-Z", "", "C", 13, 2750, WrenchState::Normal_14, "C3S12", TranslateState::PartS6, "C3_S_Glowica"));
    // C3S2 now leads only to C3_S_Rozrusznik. The variants of this part have codes from different
    // runs, C3S6 and C3P3, so a variant's code cannot be worked out from its partner's.
    Row(UnitData("C3_S_ZbiornikPaliwa@", "-Z", "", "Cn", 6, 350, WrenchState::Normal_10, "C3S6", TranslateState::PartP13, "C3_P_Zbiornik"));  // formerly C3S2, shared with an earlier row
    Row(UnitData("C3_S_ZbiornikPaliwa+KORVEX", "-Z", "", "C", 6, 400, WrenchState::Normal_10, "C3P3", TranslateState::PartP13D, "C3_P_ZbiornikKORVEXE"));
}

// No row in this table names a part to take off first, so the third column is empty throughout.
// The price column adds up to 11955, and the tenth is cut from 1195.5 to 1195, which makes 13150.
Car_4::Car_4() {
    mType = CarState::Car_4;
    mTypeName = "Car_4";
    Row(UnitData("C4_K1_Kolo", "X", "", "L", 6, 1000, WrenchState::Socket_17, "C4K14", TranslateState::PartK5P, "C4_K_Kolo"));
    Row(UnitData("C4_K1_Szczeki", "Y", "", "L", 7, 480, WrenchState::Normal_8, "C4K15", TranslateState::PartK6C3P, "C4_K_SzczekiP"));
    Row(UnitData("C4_K1_Tarcza", "X", "", "L", 8, 290, "C4K16", TranslateState::PartK7C3P, "C4_K_tarczaP"));
    Row(UnitData("C4T_K2_Kolo", "X", "", "L", 6, 1000, WrenchState::Socket_17, "C4K24", TranslateState::PartK5T, "C4_K_KoloT"));
    Row(UnitData("C4T_K2_Szczeki", "-Y", "", "L", 7, 480, WrenchState::Normal_8, "C4K25", TranslateState::PartK6T, "C4_K_SzczekiT"));
    Row(UnitData("C4T_K2_Tarcza", "-Z", "", "L", 8, 290, "C4K26", TranslateState::PartK7T, "C4_K_tarczaT"));
    Row(UnitData("C4_K2_Wahacz2", "Z", "", "L", 12, 750, WrenchState::Normal_14, "C4K27", TranslateState::PartK1, "C4_K_Pasek"));
    Row(UnitData("C4_R_Swiatla1", "-Y", "", "e", 6, 250, "C4R1", TranslateState::PartR2, "C4_R_Swiatla1"));
    Row(UnitData("C4_R_Swiatla2", "-Y", "", "e", 6, 250, "C4R2", TranslateState::PartR3, "C4_R_Swiatla2"));
    Row(UnitData("C4_R_Swiatla3", "Y", "", "f", 7, 130, "C4R3", TranslateState::PartR1C2, "C4_R_Swiatla3"));
    Row(UnitData("C4_R_Swiatla4", "Y", "", "f", 7, 130, "C4R4", TranslateState::PartR4C2, "C4_R_Swiatla4"));
    // The slot numbers run against the letters: A takes PartP42 and B PartP41, and likewise
    // C4_P_TlumikA1 takes PartP72 and C4_P_TlumikB PartP71.
    Row(UnitData("C4_P_RuraA", "Z", "", "U", 7, 190, WrenchState::Normal_6, "C4P4", TranslateState::PartP42, "C4_P_RuraA"));
    Row(UnitData("C4_P_RuraB", "Z", "", "U", 7, 190, WrenchState::Normal_6, "C4P5", TranslateState::PartP41, "C4_P_RuraB"));
    Row(UnitData("C4_P_TlumikA1", "Y", "", "U", 6, 380, WrenchState::Normal_8, "C4P6", TranslateState::PartP72, "C4_P_TlumikA"));
    Row(UnitData("C4_P_TlumikB", "Y", "", "U", 9, 420, WrenchState::Normal_8, "C4P8", TranslateState::PartP71, "C4_P_TlumikB"));
    Row(UnitData("C4_S_Akumulator", "Y", "", "D", 6, 420, WrenchState::Normal_8, "C4S1", TranslateState::PartS2A, "C4_S_Akumulator"));
    Row(UnitData("C4_S_Alternator", "-X", "", "D", 14, 1500, WrenchState::Normal_8, "C4S2", TranslateState::PartS3B, "C4_S_Alternator"));
    Row(UnitData("C4_S_FiltrPowietrza", "-X", "", "D", 7, 1500, "C4S4", TranslateState::PartS3A, "C4_S_FiltrPowietrza"));
    Row(UnitData("C4_S_Kable", "-X", "", "D", 8, 235, "C4S5", TranslateState::PartS5, "C4_S_Kable"));
    Row(UnitData("C4_S_Pas", "-Z", "", "D", 10, 170, "C4S7", TranslateState::PartS7, "C4_S_Pasek"));
    Row(UnitData("C4_S_Przeplywomierz", "D", "", "EH", 8, 200, WrenchState::Normal_8, "C4S9", TranslateState::PartS9B, "C4_S_Przeplywomierz"));
    Row(UnitData("C4_S_Rolki", "-Z", "", "D", 12, 350, "C4S10", TranslateState::PartS9, "C4_S_Rolki"));
    Row(UnitData("C4_S_Cewka", "Y", "", "D", 12, 500, "C4S11", TranslateState::PartS2, "C4_S_Cewka"));
    // The key is in the S group but the codes are C4P2 and C4P3. Codes are persistent, so they
    // stay as they are even where the letter disagrees with the key.
    Row(UnitData("C4_S_PompaPaliwa@", "-X", "", "Dn", 6, 400, WrenchState::Normal_10, "C4P2", TranslateState::PartP13, "C4_P_Zbiornik"));
    Row(UnitData("C4_S_PompaPaliwa+KORVEX", "-X", "", "D", 6, 450, WrenchState::Normal_10, "C4P3", TranslateState::PartP13D, "C4_P_ZbiornikKORVEXE"));
}

// With 17790 as the sum of the price column, SetPrice adds 1779 and gets 19569.
Car_5::Car_5() {
    mType = CarState::Car_5;
    mTypeName = "Car_5";
    Row(UnitData("C5_K1_Kolo", "-Z", "", "M", 8, 1500, WrenchState::Socket_17, "C5K14", TranslateState::PartK5P, "C5_K_OponaP"));
    Row(UnitData("C5_K1_Szczeki", "-Z", "", "M", 9, 500, WrenchState::Normal_8, "C5K15", TranslateState::PartK6C3P, "C5_K_SzczekiP"));
    Row(UnitData("C5_K1_Tarcza@:TP", "-Z", "", "M", 10, 300, "C5K16", TranslateState::PartK7C3P, "C5_K_TarczaP"));
    Row(UnitData("C5_K1_Tarcza+KORVEX:TPD", "-Z", "", "Mm", 10, 300, "C5K17", TranslateState::PartK7D, "C5_K_TarczaPKORVEXE"));
    // The colon suffix is independent of the variant marks: this key has :D with neither @ nor
    // +KORVEX.
    Row(UnitData("C5_K2_DrazekKierowniczy:D", "X", "", "M", 12, 220, WrenchState::Normal_8, "C5K19", TranslateState::PartK1, "C5_K_DrazekKierowniczy"));
    Row(UnitData("C5T_K2_Kolo", "-Z", "", "M", 8, 1500, WrenchState::Socket_17, "C5K24", TranslateState::PartK5T, "C5_K_OponaT"));
    // Codes are labels without an order: C5K50 stands between C5K24 and C5K25, and C5S55 between
    // C5S1 and C5S2.
    Row(UnitData("C5_K2_AmortyzatorP", "-X", "", "M", 8, 1500, WrenchState::Socket_17, "C5K50", TranslateState::PartK12, "C5_K_AmortyzatorP"));
    Row(UnitData("C5T_K2_Szczeki", "Z", "", "M", 9, 500, WrenchState::Normal_8, "C5K25", TranslateState::PartK6T, "C5_K_SzczekiT"));
    Row(UnitData("C5T_K2_Tarcza@:TP", "-X", "", "Mm", 10, 300, "C5K26", TranslateState::PartK7T, "C5_K_TarczaT"));
    Row(UnitData("C5T_K2_Tarcza+KORVEX:TPD", "-X", "", "M", 10, 300, "C5K27", TranslateState::PartK7D, "C5_K_TarczaTKORVEXE"));
    // The rows run 1, 4, 3, 2 while the codes run from C5R1 to C5R4, so C5R2 means C5_R_Swiatla4.
    // The icons follow neither: 1 shows 2, 4 shows 1, 3 shows 4 and 2 shows 3.
    Row(UnitData("C5_R_Swiatla1", "Y", "", "e", 8, 500, "C5R1", TranslateState::PartR2, "C5_R_Swiatla2"));
    Row(UnitData("C5_R_Swiatla4", "-Y", "", "f", 8, 450, "C5R2", TranslateState::PartR1C2, "C5_R_Swiatla1"));
    Row(UnitData("C5_R_Swiatla3", "-Y", "", "f", 9, 300, "C5R3", TranslateState::PartR4C2, "C5_R_Swiatla4"));
    Row(UnitData("C5_R_Swiatla2", "Y", "", "e", 9, 350, "C5R4", TranslateState::PartR3, "C5_R_Swiatla3"));
    Row(UnitData("C5_P_RuraA", "-X", "", "W", 9, 600, WrenchState::Normal_6, "C5P4", TranslateState::PartP8, "C5_P_RuraA"));
    Row(UnitData("C5_P_TlumikA", "-Z", "", "W", 8, 400, WrenchState::Normal_8, "C5P6", TranslateState::PartP5C2, "C5_P_TlumikA"));
    Row(UnitData("C5_S_Akumulator", "Y", "", "E", 8, 500, WrenchState::Normal_8, "C5S1", TranslateState::PartS1, "C5_S_Akumulator"));
    Row(UnitData("C5_S_FiltrPowietrza", "-Y", "", "E", 8, 450, WrenchState::Normal_8, "C5S55", TranslateState::PartS3C, "C5_S_FiltrPowietrza"));
    Row(UnitData("C5_S_Alternator", "-X", "", "E", 16, 450, WrenchState::Normal_8, "C5S2", TranslateState::PartS2C2, "C5_S_Alternator"));
    Row(UnitData("C5_S_LinkaWysprzeglika", "Z", "", "E", 10, 250, "C5S5", TranslateState::PartS5a, "C5_S_LinkaWysprzeglika"));
    // Stored data with C5S5 resolves to C5_S_LinkaWysprzeglika above; C5S7 is the only code that
    // reaches this row.
    Row(UnitData("C5_S_Wtrysk", "-Y", "", "E", 10, 250, "C5S7", TranslateState::PartS5, "C5_S_Wtrysk"));  // formerly C5S5, shared with an earlier row
    Row(UnitData("C5_S_Kolektor", "-X", "", "E", 13, 230, WrenchState::Normal_10, "C5S6", TranslateState::PartS9A, "C5_C_Kolektor"));
    Row(UnitData("C5_S_Przeplywomierz@", "X", "", "En", 10, 900, WrenchState::Normal_8, "C5S9", TranslateState::PartS10C, "C5_S_Przeplywomierz"));
    Row(UnitData("C5_S_Przeplywomierz+KORVEX", "X", "", "E", 10, 1100, WrenchState::Normal_8, "C5S10", TranslateState::PartS10CA, "C5_S_PrzeplywomierzKORVEXE"));
    Row(UnitData("C5_S_Skrzynia", "Z", "", "E", 17, 3200, WrenchState::Normal_14, "C5S13", TranslateState::PartS6, "C5_S_Skrzynia"));
    Row(UnitData("C5_S_PompaPaliwa@", "Z", "", "En", 6, 140, WrenchState::Normal_10, "C5P2", TranslateState::PartP13, "C5_P_PompaPaliwa"));
    Row(UnitData("C5_S_PompaPaliwa+KORVEX", "Z", "", "E", 6, 800, WrenchState::Normal_10, "C5P3", TranslateState::PartP13D, "C5_P_PompaPaliwaKORVEXE"));
}

// Init adds this model last, and none of its rows names a part to take off first. Its tag letters
// are N for the K rows, X for the P rows and F for the S rows.
Car_6::Car_6() {
    mType = CarState::Car_6;
    mTypeName = "Car_6";
    Row(UnitData("C6_K1_Kolo", "-Y", "", "N", 10, 1700, WrenchState::Socket_17, "C6K17", TranslateState::PartK5P, "C6_K_KoloP"));
    Row(UnitData("C6_K1_Szczeki", "Z", "", "N", 11, 550, WrenchState::Normal_8, "C6K18", TranslateState::PartK6P, "C6_K_SzczekiP"));
    Row(UnitData("C6_K1_Tarcza", "X", "", "N", 12, 320, "C6K19", TranslateState::PartK7P, "C6_K_tarczaP"));
    Row(UnitData("C6_K2_DrazekKierowniczy", "X", "", "N", 14, 250, WrenchState::Normal_8, "C6K22", TranslateState::PartK1, "C6_K2_Pasek"));
    Row(UnitData("C6T_K2_Kolo", "-Y", "", "N", 10, 1700, WrenchState::Socket_17, "C6K27", TranslateState::PartK5T, "C6_K_Kolo"));
    Row(UnitData("C6T_K2_Szczeki", "Y", "", "N", 11, 550, WrenchState::Normal_8, "C6K28", TranslateState::PartK6T, "C6_K_SzczekiT"));
    Row(UnitData("C6T_K2_Tarcza", "-X", "", "N", 12, 320, "C6K29", TranslateState::PartK7T, "C6_K_tarczaT"));
    // C6K29 now leads only to C6T_K2_Tarcza, the row above.
    Row(UnitData("C6_K2_Amortyzator", "Y", "", "N", 12, 320, "C6K30", TranslateState::PartK12, "C6_K_Amortyzator"));  // formerly C6K29, shared with an earlier row
    // The rows run 1, 4, 3, 2 as in Car_5, so C6R2 means C6_R_Swiatla4, but here each icon has the
    // number of its key.
    Row(UnitData("C6_R_Swiatla1", "-Z", "", "e", 10, 900, "C6R1", TranslateState::PartR2, "C6_R_Swiatla1"));
    Row(UnitData("C6_R_Swiatla4", "Z", "", "f", 10, 700, "C6R2", TranslateState::PartR1C2, "C6_R_Swiatla4"));
    Row(UnitData("C6_R_Swiatla3", "Z", "", "f", 11, 400, "C6R3", TranslateState::PartR4C2, "C6_R_Swiatla3"));
    Row(UnitData("C6_R_Swiatla2", "-Z", "", "e", 11, 500, "C6R4", TranslateState::PartR3, "C6_R_Swiatla2"));
    // The slots are the reverse of Car_3: A takes the one ending in L and B the one ending in R,
    // and both come off along Z instead of in opposite directions. C6_P_TlumikA and C6_P_TlumikB
    // swap their slots in the same way.
    Row(UnitData("C6_P_RuraA", "Z", "", "X", 11, 700, WrenchState::Normal_6, "C6P4", TranslateState::PartP4C3L, "C6_P_Rury"));
    Row(UnitData("C6_P_RuraB", "Z", "", "X", 11, 700, WrenchState::Normal_6, "C6P5", TranslateState::PartP4C3R, "C6_P_RuryB"));
    Row(UnitData("C6_P_TlumikA", "Z", "", "X", 10, 500, WrenchState::Normal_8, "C6P7", TranslateState::PartP7C3L, "C6_P_TlumikA"));
    Row(UnitData("C6_P_TlumikB", "Z", "", "X", 13, 500, WrenchState::Normal_8, "C6P8", TranslateState::PartP7C3R, "C6_P_TlumikB"));
    Row(UnitData("C6_S_Akumulator", "-Y", "", "F", 10, 1200, WrenchState::Normal_8, "C6S1", TranslateState::PartS1A, "C6_S_MiskaOlejowa"));
    // C6S1 stays with C6_S_Akumulator. C6S3 stands before C6S2 here, which does not matter because
    // lookups compare whole codes and ignore their order.
    Row(UnitData("C6_S_FiltrPowietrza", "-Y", "", "F", 10, 460, WrenchState::Normal_8, "C6S3", TranslateState::PartS3C, "C6_S_FiltrPowietrza"));  // formerly C6S1, shared with an earlier row
    Row(UnitData("C6_S_Alternator", "-X", "", "F", 18, 800, WrenchState::Normal_8, "C6S2", TranslateState::PartS10, "C6_S_Alternator"));
    // C6_S_Kolektor shows C6_S_Glowica, C6_S_Pokrywa shows C6_S_Rozrzad and C6_S_Przeplywomierz
    // shows C6_S_Gaznik, so search for an icon by its own name, not by the key.
    Row(UnitData("C6_S_Kolektor", "Y+", "", "F", 15, 2750, WrenchState::Normal_10, "C6S6", TranslateState::PartS6, "C6_S_Glowica"));
    Row(UnitData("C6_S_Pokrywa", "-X", "", "F", 14, 1100, "C6S7", TranslateState::PartS10C, "C6_S_Rozrzad"));
    Row(UnitData("C6_S_Przeplywomierz", "Z", "", "F", 12, 700, WrenchState::Normal_8, "C6S9", TranslateState::PartS10A, "C6_S_Gaznik"));
    Row(UnitData("C6_S_TurboRuraA", "-Z", "", "F", 11, 600, "C6S15", TranslateState::PartS1P, "C6_S_ChlodnicaA"));
    Row(UnitData("C6_S_TurboRuraB", "-Z", "", "F", 11, 600, "C6S16", TranslateState::PartS1L, "C6_S_ChlodnicaB"));
    // The last rows count like the others: SetPrice adds both, and SetParts sees the rows in this
    // order, so where two rows have the same mPart the earlier one is listed.
    Row(UnitData("C6_S_PompaPaliwa@", "Y", "", "Fn", 6, 900, WrenchState::Normal_10, "C6P2", TranslateState::PartP13, "C6_P_PompaPaliwa"));
    Row(UnitData("C6_S_PompaPaliwa+KORVEX", "Y", "", "F", 6, 1, WrenchState::Normal_10, "C6P3", TranslateState::PartP13D, "C6_P_PompaPaliwaKORVEXE"));
}

