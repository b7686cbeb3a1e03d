#pragma once

// State of the store games-service connection, as the rank buttons show it.
enum class RankConnectionState : int { Connecting = 0, Connected = 1, Disconnected = 2 };

const char* RankConnectionName(RankConnectionState state);
