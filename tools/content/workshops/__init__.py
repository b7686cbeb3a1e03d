"""The two workshop buildings: element pieces, decoration and marker sets."""
