#pragma once
// The font of GUI styles that have none of their own: set by scripts and at GUI start-up, with
// the built-in "Arial.ttf" behind it. Held by instance ID, so a destroyed font counts as missing.
class Font;

// Null selects the built-in font (or none when it cannot be loaded).
void SetDefaultGUIFont(Font* font);
// The default GUI font when it resolves, else the built-in one.
Font* GetDefaultGUIFont();
// The built-in "Arial.ttf"; null (logged, tried again next time) when it cannot be loaded.
Font* GetBuiltinGUIFont();
