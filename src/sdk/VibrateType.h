#pragma once

// Length of a device vibration.
enum class VibrateType { Short = 1, Long = 2 };
