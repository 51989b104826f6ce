# The lane level of Content/Lane/Levels/Lane.scene (static boxes, ten pins of a capsule and a base
# box, the ball) with LaneBowler.cs's work per physics step: the first throw straight at the head
# pin at step 50 (frame 30 at 60 frames a second), a count when every body sleeps or 10 s pass,
# the fallen pins cleared and a second throw into the gutter 30 frames later. With
# KORVA_BENCH_EMPTY set the scene is empty and the script does nothing. Prints the microseconds
# of the STEPS physics frames after the first and the microseconds spent in the script.
extends Spatial

const STEPS = 1000
const THROW_STEP = 50
const SECOND_THROW_DELAY = 50
const BALL_RADIUS = 0.109
const TILT_THRESHOLD = 45.0
const MAX_WAIT = 10.0

var steps = 0
var started = 0
var script_usec = 0
var pins = []
var down = []
var ball = null
var release = Vector3()
var throw_index = 0
var rolling = false
var next_throw_step = THROW_STEP
var throw_step = 0
var knocks = 0
var counts = []

func material(friction, bounce):
	var result = PhysicsMaterial.new()
	result.friction = friction
	result.bounce = bounce
	return result

func box(position, size, physics_material):
	var body = StaticBody.new()
	body.translation = position
	body.physics_material_override = physics_material
	var collision = CollisionShape.new()
	collision.shape = BoxShape.new()
	collision.shape.extents = size * 0.5
	body.add_child(collision)
	add_child(body)

func on_knock(other):
	# PinSound.cs plays its clip on a hit by the ball or another pin.
	if other is RigidBody:
		knocks += 1

func _ready():
	if OS.get_environment("KORVA_BENCH_EMPTY") != "":
		return
	var lane = material(0.2, 0.0)
	box(Vector3(0, -0.05, 9.2), Vector3(1.05, 0.1, 20.4), lane)
	box(Vector3(-0.6425, -0.11, 9.2), Vector3(0.235, 0.1, 20.4), lane)
	box(Vector3(0.6425, -0.11, 9.2), Vector3(0.235, 0.1, 20.4), lane)
	box(Vector3(-0.81, 0.35, 10.0), Vector3(0.1, 2.0, 22.0), lane)
	box(Vector3(0.81, 0.35, 10.0), Vector3(0.1, 2.0, 22.0), lane)
	box(Vector3(0, -0.65, 20.2), Vector3(1.72, 0.1, 1.6), lane)
	box(Vector3(0, 0.0, 21.05), Vector3(1.72, 1.4, 0.1), lane)
	box(Vector3(0, -1.0, 10.0), Vector3(12.0, 0.1, 30.0), lane)
	var pin_material = material(0.45, 0.2)
	var capsule = CapsuleShape.new()
	capsule.radius = 0.06
	capsule.height = 0.26  # between the caps: 0.38 overall
	var base = BoxShape.new()
	base.extents = Vector3(0.03, 0.01, 0.03)
	var spots = [Vector2(0.0, 18.29), Vector2(-0.1525, 18.5541), Vector2(0.1525, 18.5541),
		Vector2(-0.305, 18.8183), Vector2(0.0, 18.8183), Vector2(0.305, 18.8183),
		Vector2(-0.4575, 19.0824), Vector2(-0.1525, 19.0824), Vector2(0.1525, 19.0824), Vector2(0.4575, 19.0824)]
	for spot in spots:
		var pin = RigidBody.new()
		pin.mass = 1.5
		pin.angular_damp = 0.8
		pin.physics_material_override = pin_material
		pin.translation = Vector3(spot.x, 0, spot.y)
		var body = CollisionShape.new()
		body.shape = capsule
		# Godot's capsule lies along z: stand it up.
		body.rotation_degrees = Vector3(90, 0, 0)
		body.translation = Vector3(0, 0.19, 0)
		pin.add_child(body)
		var foot = CollisionShape.new()
		foot.shape = base
		foot.translation = Vector3(0, 0.01, 0)
		pin.add_child(foot)
		pin.contact_monitor = true
		pin.contacts_reported = 4
		pin.connect("body_entered", self, "on_knock")
		add_child(pin)
		pins.append(pin)
		down.append(false)
	ball = RigidBody.new()
	ball.mass = 6.5
	ball.angular_damp = 0.3
	ball.continuous_cd = true
	ball.physics_material_override = material(0.2, 0.1)
	ball.translation = Vector3(0, BALL_RADIUS, 0.3)
	var sphere = CollisionShape.new()
	sphere.shape = SphereShape.new()
	sphere.shape.radius = BALL_RADIUS
	ball.add_child(sphere)
	add_child(ball)
	release = ball.translation

func throw(speed, x):
	ball.transform = Transform(Basis(), Vector3(x, release.y, release.z))
	ball.linear_velocity = Vector3(0, 0, speed)
	ball.angular_velocity = Vector3(speed / BALL_RADIUS, 0, 0)
	ball.sleeping = false
	throw_step = steps
	rolling = true

func count(time_up):
	rolling = false
	var fallen = 0
	for i in range(pins.size()):
		if down[i]:
			continue
		var pin = pins[i]
		if rad2deg(pin.global_transform.basis.y.angle_to(Vector3.UP)) > TILT_THRESHOLD or pin.translation.y < -0.1:
			down[i] = true
			fallen += 1
	counts.append(fallen)
	if throw_index == 1:
		for i in range(pins.size()):
			if down[i]:
				pins[i].mode = RigidBody.MODE_STATIC
				pins[i].translation.y -= 10.0
		next_throw_step = steps + SECOND_THROW_DELAY
	else:
		throw_index = 3

func bowl():
	if ball == null:
		return
	if rolling:
		var asleep = ball.sleeping
		for i in range(pins.size()):
			asleep = asleep and (down[i] or pins[i].sleeping)
		if asleep or float(steps - throw_step) / 100.0 >= MAX_WAIT:
			count(not asleep)
	if throw_index < 2 and steps == next_throw_step:
		throw_index += 1
		if throw_index == 1:
			throw(9.0, 0.0)
		else:
			throw(8.0, 0.6425)

func _physics_process(_delta):
	steps += 1
	var begin = OS.get_ticks_usec()
	bowl()
	if steps > 1:
		script_usec += OS.get_ticks_usec() - begin
	if steps == 1:
		started = OS.get_ticks_usec()
	elif steps == STEPS + 1:
		var elapsed = OS.get_ticks_usec() - started
		print("usec_physics_frames %d" % elapsed)
		print("usec_script %d" % script_usec)
		print("pins_down %s" % str(counts))
		print("knocks %d" % knocks)
		get_tree().quit()
