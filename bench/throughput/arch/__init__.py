"""Each architecture's CPU models and the figures its rows are held to, as its
folder src/arch/NAME holds its copies and rules."""
