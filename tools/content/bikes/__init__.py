"""Generated motorcycles: geometry, the six models and their file output."""
