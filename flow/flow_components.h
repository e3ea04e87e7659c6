#pragma once
// Makes the menu, garage and HUD behaviours nameable in scene files.

/// Registers the flow components; calling it again changes nothing.
void registerFlowComponents();
