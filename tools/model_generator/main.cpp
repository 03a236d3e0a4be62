// Writes the game's models into a folder as glTF files:
//   model_generator content/models
// Never run by the game: its output is committed content, which a modeller may replace file by
// file.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "tools/model_generator/Figures.h"
#include "tools/model_generator/GltfWriter.h"
#include "tools/model_generator/Props.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: model_generator FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  try {
    std::filesystem::create_directories(folder);
    int written = 0;
    for (const models::PropSpec& prop : models::Props()) {
      models::WriteProp(prop, folder / (prop.name + ".gltf"));
      ++written;
    }
    for (const models::FigureSpec& figure : {models::Soldier(), models::Prisoner()}) {
      models::WriteFigure(figure, folder / (figure.name + ".gltf"));
      ++written;
    }
    std::printf("%d models written to %s\n", written, folder.string().c_str());
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "model_generator: %s\n", failure.what());
    return 1;
  }
  return 0;
}
