// The names and the page that immunizing puts into a root; immunizing,
// reading a root's state and undoing an immunity all go by these.
#pragma once
#include "immunity/distributor.h"

#define IMMUNE_AUTORUN_NAME "Autorun.inf"
#define IMMUNE_INNER_NAME "Con"
#define IMMUNE_PAGE_NAME "磁盘免疫成功！.html"

// The page's lines, each written with CR LF after it.
const char* const PAGE_LINES[] = {
    "<html>",
    "<head>",
    "<meta http-equiv='refresh' content='0.1;url=" DISTRIBUTOR_URL "'>",
    "</head>",
    "</html>",
};
