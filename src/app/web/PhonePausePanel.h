#pragma once

namespace sawfly {

class World;

// A page cannot close itself, and a phone has no Esc key: the pause panel's QUIT goes, and
// so does its keyboard hint on a touch screen; the card closes up over what went, keeping
// its margin under what is left and its place in the middle of the screen. Nothing happens
// to a world without the panel.
void FitPausePanel(World& world, bool touchScreen);

// Whether the page's screen is touched rather than pointed at with a mouse.
bool TouchScreen();

} // namespace sawfly
