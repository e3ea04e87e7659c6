#pragma once
// Registers the start-up scene's component types with the scene loader.

void registerStartupComponents();
