#include "engine/text_path.h"

TextPath chooseTextPath(unsigned ansiCodePage, bool gbkCodePageInstalled) {
    if (ansiCodePage == kGbkCodePage || !gbkCodePageInstalled) {
        return TextPath::Ansi;
    }
    return TextPath::Wide;
}
