#pragma once
// Registers the component types of the driving gameplay for scene files.

void registerGameplayComponents();
