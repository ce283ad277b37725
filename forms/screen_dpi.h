#pragma once

// Logical pixels per inch of the screen, across and down.
int ScreenDpiX();
int ScreenDpiY();
