"""The ride's content: bikes to ride, traffic, road pieces, scenery, looks, interface, sounds."""
