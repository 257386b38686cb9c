// Language files: any bytes must parse without crashing, and every lookup answers.
#include <cstdint>
#include <string>

#include "Language.h"
#include "fuzz_support.h"

// Parses any bytes as language text, then checks that lookups in both string tables, and
// formatting of looked-up texts with a text and a number argument, complete.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The toolkit is set up only once per process.
    FuzzInitToolkit();
    QMBLanguage language;
    language.ParseLanguageText(std::string(reinterpret_cast<const char*>(data), size));
    for (unsigned long n : {0x7536ul, 0x75E2ul, 0x860410ul, 0ul}) {
        language.GetString(n);
        language.GetDialogString(n);
    }
    QMBLanguage::GetLangFilename(&language, "/skin/skin.ini");
    LangFormat(language.GetString(0x7536), "x");
    LangFormat(language.GetString(0x7537), 5L);
    return 0;
}
