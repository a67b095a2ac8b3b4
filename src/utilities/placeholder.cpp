// Other Utilities and the back-up warning live here.
