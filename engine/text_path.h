// Which form of the Windows calls carries the program's GBK texts to the screen.
#pragma once

enum class TextPath {
    Ansi,  // the texts go to the ANSI calls as GBK bytes
    Wide,  // the texts are converted from GBK to UTF-16 and go to the wide calls
};

// The GBK code page, in which the program holds its texts.
constexpr unsigned kGbkCodePage = 936;

// Where the ANSI code page is GBK the ANSI calls show the texts as they are. Elsewhere they
// would come out in that code page's letters, so the texts take the wide calls, provided
// Windows can convert from GBK at all; without GBK the ANSI calls are all there is.
TextPath chooseTextPath(unsigned ansiCodePage, bool gbkCodePageInstalled);
