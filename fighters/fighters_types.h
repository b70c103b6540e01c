#pragma once
/// Registration of the fighter components (player, rivals, growth, action buttons) with the
/// type registry, so that scene files set their fields and scenarios read and call them.
namespace bb {
void RegisterFightersTypes();
}
