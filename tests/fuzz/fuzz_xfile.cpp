// The .x reader on arbitrary bytes: no crash, no overread, and whatever it
// accepts is a mesh the renderer can index safely.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/status.h"
#include "formats/xfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MeshData mesh;
    char error[256];
    if (readXFileMemory(data, size, "fuzz.x", &mesh, error, sizeof error) != S_OK_STATUS) {
        return 0;
    }
    if (mesh.subsets.empty() || mesh.subsets.size() != mesh.materials.size() ||
        mesh.indices.empty() || mesh.indices.size() % 3 != 0) {
        std::abort();
    }
    for (uint32_t index : mesh.indices) {
        if (index >= mesh.vertices.size()) {
            std::abort();
        }
    }
    size_t next = 0;
    for (const MeshSubset& s : mesh.subsets) {
        if (s.firstIndex != next || s.indexCount % 3 != 0) {
            std::abort();
        }
        next += s.indexCount;
    }
    for (const MaterialEntry& m : mesh.materials) {
        bool terminated = false;
        for (char c : m.textureName) {
            terminated = terminated || c == '\0';
        }
        if (!terminated) {
            std::abort();
        }
    }
    if (next != mesh.indices.size()) {
        std::abort();
    }
    return 0;
}
