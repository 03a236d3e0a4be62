// libFuzzer target for the save-file decoder: every input is either refused
// with a reason, or decodes to a record that survives a round trip unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/storage/PlayerDataCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const PlayerDataDecodeResult result = DecodePlayerData({data, size});
  if (result.record.has_value() == !result.error.empty()) std::abort();
  if (!result.record) return 0;
  const PlayerDataDecodeResult again = DecodePlayerData(EncodePlayerData(*result.record));
  if (!again.record || !(*again.record == *result.record)) std::abort();
  return 0;
}
