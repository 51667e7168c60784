#pragma once
// Built only with the high-resolution display library.
namespace lumeno {
void InstallHiresplotCodecs();
}
