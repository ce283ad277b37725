// Which file layer the immunize command uses.
#include "fileio/file_layer.h"

namespace {
const FileLayer* ChosenLayer = nullptr;
}

const FileLayer& ActiveFileLayer() { return ChosenLayer ? *ChosenLayer : PlatformFileLayer; }

void UseFileLayer(const FileLayer* layer) { ChosenLayer = layer; }
