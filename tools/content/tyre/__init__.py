"""The tyre station: machines, wheels and the pressure gauge pictures."""
