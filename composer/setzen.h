#pragma once

// The line composer: turns a character folder, an optional link and a line of text
// into one line of HTML that shows the text as a row of GIF images, one per character.
//
// All text is a byte string in code page 1252; every byte is one character, and each
// of the 256 byte values is a valid character.

#include <string>
#include <string_view>

// The interface: what the window, the command-line tools and the tests build on.

// Composes the HTML line and leaves it in `zeile`. Never fails, whatever the input.
// The result is `zeile` itself, valid until the next composition, so that a long
// line is not copied once more on its way out.
const std::string &setzen(std::string_view ordner, std::string_view link, std::string_view text);

// The name of the picture, without ".gif", that stands for a character.
std::string_view glyphName(char character);

// The file of a character's picture in a character folder: its glyph name and ".gif".
std::string pictureFileName(char character);

// The picture's address as the HTML line has it: the folder unchanged, "/" after a folder
// that is not empty (whatever it ends with), and the file name.
std::string picturePath(std::string_view ordner, char character);

// Where the row of pictures begins in a line composed with this link: after the paragraph
// and the link's opening tag. The tags follow one another from there, each ending in ">".
std::size_t pictureRowStart(std::string_view link);

// Empties the markup pieces, as the program does when it ends.
void leeren();

// The composition's working state: the markup pieces of the last composition, empty
// until the first one. They are the composer's own; readers take them as they are.
extern std::string zeile;      // the HTML line
extern std::string bildanfang; // opens every image tag
extern std::string bildende;   // closes every image tag

// Sets the markup pieces afresh for a composition with the given folder.
void vorbereiten(std::string_view ordner);
