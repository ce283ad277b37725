// The bytes that every immunize test expects, whichever file layer runs.
#pragma once
#include "app/texts.h"

// "盘免疫成功！" and CR LF, in UTF-8: U+FF01 is EF BC 81, not the ASCII '!'.
const char SUCCESS_SUFFIX[] = "\xE7\x9B\x98\xE5\x85\x8D\xE7\x96\xAB\xE6\x88\x90\xE5\x8A\x9F\xEF\xBC\x81\r\n";
const char EXPECTED_PAGE[] =
    "<html>\r\n"
    "<head>\r\n"
    "<meta http-equiv='refresh' content='0.1;url=" DISTRIBUTOR_URL "'>\r\n"
    "</head>\r\n"
    "</html>\r\n";
// What a blocking Autorun.inf file holds in the fixtures.
const char BLOCKER_TEXT[] = "[autorun]\r\nopen=x.exe\r\n";
