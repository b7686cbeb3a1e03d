#pragma once

// Points the player's progress at the statistics, the tasks and the job records.
void InstallPlayerFeed();
