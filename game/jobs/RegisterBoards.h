#pragma once

// Registers the list entries of the order board and the auction board with the component
// registry (the board pages themselves are registered with the other panels).
void RegisterBoardTypes();
