#pragma once
// Registers the game-flow behaviours (loading panels and small UI behaviours) with
// the scene loader.

void registerFlowComponents();
