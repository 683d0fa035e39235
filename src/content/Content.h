#pragma once

namespace sawfly {

// Registers every procedural asset (meshes, materials, textures, sounds, themes) by name,
// so scene files can name them, in the current run. The assets are made once for the
// process and shared by every run (each with its own materials). Once a run.
void RegisterContent();

// The parts, each registering its own assets.
void RegisterTrackContent();

} // namespace sawfly
