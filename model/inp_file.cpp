// The inp_file format: its signature and the bytes of a document.
#include "model/inp_file.h"

#include <cstring>

namespace {

// The signature as it stands in a file, whatever the machine's byte order.
struct signature_bytes {
  unsigned char b[inp_signature_bytes];
  signature_bytes() {
    for (size_t i = 0; i < 4; i++) {
      const uint32_t v = static_cast<uint32_t>(inp_signature[i]);
      for (size_t k = 0; k < 4; k++) b[4 * i + k] = static_cast<unsigned char>(v >> (8 * k));
    }
  }
};

const signature_bytes &signature() {
  static const signature_bytes s;
  return s;
}

}   // namespace

bool inp_signature_matches(const unsigned char *head, size_t n) {
  if (n == 0) return true;   // nothing read yet: no difference either
  return memcmp(head, signature().b, n < inp_signature_bytes ? n : inp_signature_bytes) == 0;
}

std::vector<unsigned char> inp_file_bytes(const mytext *text, uint16_t length) {
  std::vector<unsigned char> out(signature().b, signature().b + inp_signature_bytes);
  out.push_back(static_cast<unsigned char>(length & 255));
  out.push_back(static_cast<unsigned char>(length >> 8));
  out.insert(out.end(), text, text + length);
  return out;
}
