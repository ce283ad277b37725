// Resource numbers of the executable, shared by the window code and the .rc files.
#pragma once

#define APP_ICON_ID     1
#define LINK_CURSOR_ID  101
