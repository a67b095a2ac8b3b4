#!/bin/sh
# Stands in for the updater in the shell tests.
