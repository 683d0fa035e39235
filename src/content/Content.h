#pragma once

namespace sawfly {

// Registers every procedural asset (meshes, materials, textures, sounds, themes) by name,
// so scene files can name them. Idempotent.
void RegisterContent();

// The parts, each registering its own assets.
void RegisterTrackContent();

} // namespace sawfly
