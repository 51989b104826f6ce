# Builds the benchmark scene (nothing with KORVA_BENCH_EMPTY set), times 500 physics frames
# after a first one and prints the microseconds per frame.
extends Spatial

const STEPS = 500
const DROPPED = 1000
var frames = 0
var started = 0
var pin_hits = 0

func body(shape, mass, position):
	var node = RigidBody.new()
	node.mass = mass
	node.translation = position
	var collision = CollisionShape.new()
	collision.shape = shape
	node.add_child(collision)
	add_child(node)
	return node

func on_pin_hit(_other):
	pin_hits += 1

func _ready():
	if OS.get_environment("KORVA_BENCH_EMPTY") != "":
		return
	var floor_body = StaticBody.new()
	floor_body.translation = Vector3(0, -0.5, 10)
	var floor_shape = CollisionShape.new()
	floor_shape.shape = BoxShape.new()
	floor_shape.shape.extents = Vector3(20, 0.5, 20)
	floor_body.add_child(floor_shape)
	add_child(floor_body)
	var pin_shape = CapsuleShape.new()
	pin_shape.radius = 0.06
	pin_shape.height = 0.26
	for row in range(4):
		for i in range(row + 1):
			var pin = body(pin_shape, 1.5, Vector3((i - row * 0.5) * 0.305, 0.19, 18.0 + row * 0.305 * 0.8660254))
			# Godot's capsule lies along z: stand it up.
			pin.get_child(0).rotation_degrees = Vector3(90, 0, 0)
			pin.contact_monitor = true
			pin.contacts_reported = 4
			pin.connect("body_entered", self, "on_pin_hit")
	var ball_shape = SphereShape.new()
	ball_shape.radius = 0.11
	var ball = body(ball_shape, 7.0, Vector3(0, 0.11, 1))
	ball.linear_velocity = Vector3(0, 0, 8)
	var sphere = SphereShape.new()
	sphere.radius = 0.25
	var box = BoxShape.new()
	box.extents = Vector3(0.25, 0.25, 0.25)
	var capsule = CapsuleShape.new()
	capsule.radius = 0.2
	capsule.height = 0.2
	var kinds = [sphere, box, capsule]
	for i in range(DROPPED):
		var position = Vector3(float(i % 10) - 4.5, 2.0 + float(i / 100), float((i / 10) % 10) - 4.5)
		var dropped = body(kinds[i % 3], 1.0, position)
		if i % 3 == 2:
			dropped.get_child(0).rotation_degrees = Vector3(90, 0, 0)

func _physics_process(_delta):
	frames += 1
	if frames == 1:
		started = OS.get_ticks_usec()
	elif frames == STEPS + 1:
		var elapsed = OS.get_ticks_usec() - started
		print("usec_per_physics_frame %f" % (float(elapsed) / STEPS))
		print("pin_hits %d" % pin_hits)
		get_tree().quit()
