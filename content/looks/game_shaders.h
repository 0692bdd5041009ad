#pragma once
// The game's own shaders, with the material properties its rounds and contestants set:
//   "Body"    the lit standard surface; "_IsDead" drains a dead body of colour and darkens it,
//             "_PowerUpEffect" adds a warm rim that breathes (contestants' materials are
//             "Marudo/Body", which draws as "Body")
//   "Glass"   "_DarkColor" at grazing angles, faint cracks with "_IsCrack", a green glow and
//             shining edges with "_SeeTheGlass" (the strong pane's hint)
//   "Cone"    a light beam seen from inside and out: "_Alpha" fades it, "_Rotate" (degrees)
//             turns its bands around the mesh's y axis
//   "Needle"  polished steel that glows red hot towards its tip with "_HotNeedlePerone" (0 to 1)
// Each is declared to the engine's shader catalogue (properties and defaults, so materials
// made afterwards carry them) and its GLSL registered for the GL backend by the same name.
namespace content {

// Once per process, before the game's materials are made; later calls do nothing, so a stage
// that declares a shader of its own over one of these keeps its declaration.
void RegisterGameLooks();

}  // namespace content
