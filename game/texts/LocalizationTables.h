/*
 * Gives nine languages the same entry point for filling the one table they share, so the language
 * prepared last supplies the texts. Each parameterless Prepare hides the base's
 * Prepare(SystemLanguage), which must therefore be called as Localization::Prepare.
 */
#pragma once

#include "texts/Localization.h"

// One class per language; Prepare writes its texts into Localization::mText.

class LocalizationEnglish : public Localization {
public:
    static void Prepare();
};

class LocalizationPolish : public Localization {
public:
    static void Prepare();
};

class LocalizationGerman : public Localization {
public:
    static void Prepare();
};

class LocalizationFrench : public Localization {
public:
    static void Prepare();
};

class LocalizationSpanish : public Localization {
public:
    static void Prepare();
};

class LocalizationChinese : public Localization {
public:
    static void Prepare();
};

class LocalizationItalian : public Localization {
public:
    static void Prepare();
};

class LocalizationJapanese : public Localization {
public:
    static void Prepare();
};

class LocalizationRussian : public Localization {
public:
    static void Prepare();
};
