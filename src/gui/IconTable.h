#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's shared button and menu pictures, addressed by their fixed image numbers
// (0 … kImageCount-1), as every window refers to them. Each number maps to a freedesktop icon
// name, looked up in the desktop's icon theme with breeze as the fallback theme; a number
// without a picture, or a name no theme has, gets a neutral drawn picture, so no button or menu
// item is ever blank.
namespace IconTable
{

constexpr int kImageCount = 99;
constexpr int kBaseSize = 16; // the pictures are designed at 16 × 16 for 96 dpi

// The icon name of an image number; empty when the number has no picture of its own.
QString iconName(int index);

// How the 16-pixel pictures are laid out for a screen density: nothing changes at 96 dpi;
// otherwise the side is 16 × dpi ÷ 96 (rounded), and the picture is stretched to it above
// 150 % or drawn unscaled and centred (offset (side − 16) div 2) at or below 150 %.
struct HighDpiLayout {
    int size = kBaseSize;
    int offset = 0;
    bool stretch = false;
};
HighDpiLayout highDpiIconLayout(int dpi);

// The 16-pixel picture placed into the side for that density as the layout says.
QPixmap highDpiPixmap(const QPixmap& picture, int dpi);

// The density the pictures are made for (96 until set); the main window sets it once when the
// platform does not scale by itself. The side of the current pictures.
void setScreenDpi(int dpi);
int screenDpi();
int imageSize();

} // namespace IconTable

// The picture of an image number for the current density; never null.
QIcon AppIcon(int index);
