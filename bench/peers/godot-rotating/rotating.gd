# The peer of RotatingUpdate.cs: time accumulated, the rotation read, y set, written back.
extends Spatial

var t = 0.0

func _process(delta):
	t += delta
	var angles = rotation_degrees
	angles.y = t
	rotation_degrees = angles
