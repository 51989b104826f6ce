#pragma once

// Whether the managed ClothSkinningCoefficient lays its fields out as the engine's limits (a
// mismatch is logged).
bool CheckClothSkinningCoefficientLayout();
