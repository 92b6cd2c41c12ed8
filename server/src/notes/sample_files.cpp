/*
 * Writes small PNG, PDF and WAV files byte by byte into strings, without an image, document or
 * audio library. The helpers at the top append integers in a given byte order and compute the
 * checksums that PNG and zlib require. Lengths, checksums and PDF offsets that depend on the
 * content are computed from it.
 */
#include "notes/sample_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vorandell::notes {

namespace {

void putBigEndian32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

void putLittleEndian(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::uint32_t crc32(const std::string& bytes) {
  // Built once, on the first call; 0xEDB88320 is the CRC-32 polynomial with its bits reversed, to
  // suit the right shifts.
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xffffffffu;
  for (const unsigned char b : bytes) c = table[(c ^ b) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

// Empty data gives 1; the single byte 97 gives a = 98 and b = 98, so 0x00620062.
std::uint32_t adler32(const std::string& bytes) {
  std::uint32_t a = 1, b = 0;
  for (const unsigned char byte : bytes) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

// A zlib stream of uncompressed ("stored") deflate blocks: valid, and needs no compressor.
std::string zlibStored(const std::string& data) {
  std::string out = "\x78\x01";
  std::size_t at = 0;
  // Runs at least once, because even empty data needs a final block. A block's length has 16 bits,
  // so 70000 bytes become blocks of 65535 and 4465.
  do {
    const std::size_t size = std::min<std::size_t>(65535, data.size() - at);
    const bool last = at + size == data.size();
    out.push_back(last ? 1 : 0);
    putLittleEndian(out, static_cast<std::uint32_t>(size), 2);
    // The format repeats the length as its complement: 5 is followed by 0xfffa.
    putLittleEndian(out, static_cast<std::uint32_t>(~size & 0xffff), 2);
    out.append(data, at, size);
    at += size;
  } while (at < data.size());
  putBigEndian32(out, adler32(data));
  return out;
}

void pngChunk(std::string& out, const std::string& type, const std::string& data) {
  // The length counts the data alone, while the checksum covers type and data.
  putBigEndian32(out, static_cast<std::uint32_t>(data.size()));
  const std::string typed = type + data;
  out += typed;
  putBigEndian32(out, crc32(typed));
}

}  // namespace

std::string samplePng(int width, int height) {
  std::string header;
  putBigEndian32(header, static_cast<std::uint32_t>(width));
  putBigEndian32(header, static_cast<std::uint32_t>(height));
  // The explicit length is needed because the literal contains zero bytes.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits per channel, RGB, no interlace
  std::string pixels;
  for (int y = 0; y < height; ++y) {
    pixels.push_back(0);  // filter: none
    for (int x = 0; x < width; ++x) {
      // Red and blue change with x, green with y: at width 4, x = 2 gives red 130 and blue 140.
      // The results stay between 40 and 220, so each fits a byte.
      pixels.push_back(static_cast<char>(40 + 180 * x / width));
      pixels.push_back(static_cast<char>(90 + 120 * y / height));
      pixels.push_back(static_cast<char>(200 - 120 * x / width));
    }
  }
  std::string png("\x89PNG\r\n\x1a\n", 8);
  pngChunk(png, "IHDR", header);
  pngChunk(png, "IDAT", zlibStored(pixels));
  pngChunk(png, "IEND", "");
  return png;
}

std::string samplePdf(const std::string& line) {
  std::string text;
  for (const char c : line) {
    // Parentheses delimit a PDF string and the backslash escapes, so each gets a backslash in
    // front.
    if (c == '(' || c == ')' || c == '\\') text.push_back('\\');
    text.push_back(c);
  }
  const std::string content = "BT /F1 18 Tf 72 720 Td (" + text + ") Tj ET";
  // An object's number is its position plus one, and references such as 5 0 R rely on this order.
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
  };
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Taken before the object is appended; the first one starts at 9, right after the header line.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const auto xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const auto offset : offsets) {
    const std::string digits = std::to_string(offset);
    // A cross-reference entry must be exactly 20 bytes, so the offset is padded to ten digits: 9
    // becomes 0000000009.
    pdf += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

std::string sampleWav(int milliseconds) {
  constexpr std::uint32_t kRate = 8000;
  // 1000 ms give 8000 samples and 16000 data bytes. The product is 32-bit, so the duration must
  // not exceed 536870 ms.
  const std::uint32_t samples = kRate * static_cast<std::uint32_t>(milliseconds) / 1000;
  const std::uint32_t dataBytes = samples * 2;
  std::string wav = "RIFF";
  // Counts what follows this field: 36 header bytes plus the samples.
  putLittleEndian(wav, 36 + dataBytes, 4);
  wav += "WAVEfmt ";
  putLittleEndian(wav, 16, 4);         // format chunk size
  putLittleEndian(wav, 1, 2);          // PCM
  putLittleEndian(wav, 1, 2);          // mono
  putLittleEndian(wav, kRate, 4);      // sample rate
  putLittleEndian(wav, kRate * 2, 4);  // bytes per second
  putLittleEndian(wav, 2, 2);          // block align
  putLittleEndian(wav, 16, 2);         // bits per sample
  wav += "data";
  putLittleEndian(wav, dataBytes, 4);
  for (std::uint32_t i = 0; i < samples; ++i) {
    const double value = 8000.0 * std::sin(2.0 * M_PI * 440.0 * i / kRate);
    // Going through int16_t keeps the two's complement form of negative samples: -1 is written as
    // ff ff.
    putLittleEndian(wav, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)) & 0xffff, 2);
  }
  return wav;
}

}  // namespace vorandell::notes
