#pragma once
// Small, valid files of the kinds people attach (a picture, a one-page document, a voice
// recording), made in code so the demo organisation needs nothing from outside.
#include <string>

namespace vorandell::notes {

// A PNG picture (RGB, a colour gradient) of `width` × `height` pixels.
std::string samplePng(int width, int height);
// A one-page PDF showing `line` (ASCII) in Helvetica.
std::string samplePdf(const std::string& line);
// A WAV recording (8 kHz, 16-bit mono) of a 440 Hz tone lasting `milliseconds`.
std::string sampleWav(int milliseconds);

}  // namespace vorandell::notes
