#pragma once

// Level of an SDK log line.
enum class QzLogType { Info = 0, Warn = 1, Error = 2 };
