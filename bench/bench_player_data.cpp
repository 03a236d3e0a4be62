/*
 * Times turning one small player record into bytes and turning those bytes back into a record.
 * Both benchmarks share the same sample, and the decoder's input is encoded once before its loop,
 * so neither timing includes the other's work.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "game/storage/PlayerDataCodec.h"

namespace {

PlayerData SampleRecord() {
  PlayerData record;
  record.curentReachedLevel = 12;
  record.noPlayedGames = 340;
  return record;
}

void BM_EncodePlayerData(benchmark::State& state) {
  const PlayerData record = SampleRecord();
  for (auto _ : state) {
    std::vector<uint8_t> bytes = EncodePlayerData(record);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_EncodePlayerData);

void BM_DecodePlayerData(benchmark::State& state) {
  const std::vector<uint8_t> bytes = EncodePlayerData(SampleRecord());
  for (auto _ : state) {
    PlayerDataDecodeResult result = DecodePlayerData(bytes);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_DecodePlayerData);

}  // namespace

BENCHMARK_MAIN();
