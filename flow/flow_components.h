#pragma once
// Makes the menu, garage and HUD behaviours, the start-up scene's loading panel and
// the small UI behaviours nameable in scene files.

/// Registers the flow components; calling it again changes nothing.
void registerFlowComponents();
