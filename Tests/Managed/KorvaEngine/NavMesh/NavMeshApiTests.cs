using System.Collections.Generic;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // The navigation API from a script in a scene without a navigation mesh: the mesh queries'
    // neutral answers, and components that cannot join the crowd.
    [TestFixture]
    public class NavMeshApiTests : SceneFixture
    {
        static List<string> Logged(LogType kind, System.Action action)
        {
            var logged = new List<string>();
            Application.LogCallback handler = (condition, stackTrace, type) =>
            {
                if (type == kind)
                    logged.Add(condition);
            };
            Application.RegisterLogCallback(handler);
            try
            {
                action();
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            return logged;
        }

        [Test]
        public void QueriesWithoutAMeshGiveTheirNeutralAnswers()
        {
            NavMeshHit hit = new NavMeshHit();
            hit.mask = 7;
            hit.hit = true;
            Assert.IsFalse(NavMesh.SamplePosition(new Vector3(1, 0, 1), out hit, 10f, -1));
            Assert.IsTrue(float.IsPositiveInfinity(hit.position.x) && float.IsPositiveInfinity(hit.position.y) &&
                          float.IsPositiveInfinity(hit.position.z));
            Assert.IsTrue(float.IsPositiveInfinity(hit.distance));
            Assert.AreEqual(Vector3.zero, hit.normal);
            Assert.IsFalse(hit.hit);
            Assert.AreEqual(7, hit.mask, "the mask is left as it was");

            hit = new NavMeshHit();
            hit.mask = 5;
            Assert.IsFalse(NavMesh.FindClosestEdge(new Vector3(1, 0, 1), out hit, -1));
            Assert.IsTrue(float.IsPositiveInfinity(hit.distance));
            Assert.AreEqual(5, hit.mask);

            // A ray without a mesh reaches its target.
            hit = new NavMeshHit();
            hit.mask = 3;
            Assert.IsFalse(NavMesh.Raycast(new Vector3(0, 0, 0), new Vector3(3, 0, 4), out hit, -1));
            Assert.AreEqual(new Vector3(3, 0, 4), hit.position);
            Assert.AreEqual(5f, hit.distance, 1e-6f);
            Assert.AreEqual(Vector3.zero, hit.normal);
            Assert.AreEqual(3, hit.mask);

            NavMeshPath path = new NavMeshPath();
            Assert.IsFalse(NavMesh.CalculatePath(new Vector3(0, 0, 0), new Vector3(3, 0, 4), -1, path));
            Assert.AreEqual(NavMeshPathStatus.Invalid, path.status);
            Assert.AreEqual(0, path.corners.Length);
        }

        [Test]
        public void PathsAndHitsWithoutAMesh()
        {
            NavMeshPath path = new NavMeshPath();
            Assert.IsTrue(ScriptHost.IsFreedAtExit(path), "the path's record is freed at exit when no finalizer ran");
            Assert.AreEqual(NavMeshPathStatus.Invalid, path.status);
            Assert.AreSame(path.corners, path.corners, "the corners are kept until cleared");
            Assert.Throws<System.NullReferenceException>(() => NavMesh.CalculatePath(Vector3.zero, Vector3.one, -1, null));
            NavMeshAgent agent = null;
            Logged(LogType.Warning, delegate { agent = Make("Agent", typeof(NavMeshAgent)).GetComponent<NavMeshAgent>(); });
            Assert.Throws<System.NullReferenceException>(() => agent.path = null);

            var hitField = typeof(NavMeshHit).GetField("m_Hit", System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.NonPublic);
            object boxed = new NavMeshHit();
            hitField.SetValue(boxed, 5);
            NavMeshHit five = (NavMeshHit)boxed;
            Assert.IsTrue(five.hit, "any value but 0 reads true");
            five.hit = true;
            boxed = five;
            Assert.AreEqual(1, hitField.GetValue(boxed), "true is stored as 1");
        }

        [Test]
        public void AnAgentWithoutAMeshStaysOutOfTheCrowd()
        {
            NavMeshAgent agent = null;
            List<string> warnings = Logged(LogType.Warning, delegate { agent = Make("Agent", typeof(NavMeshAgent)).GetComponent<NavMeshAgent>(); });
            CollectionAssert.Contains(warnings, "Failed to create agent because there is no valid NavMesh");
            Assert.IsTrue(float.IsPositiveInfinity(agent.destination.x));
            Assert.IsFalse(agent.hasPath);

            List<string> errors = Logged(LogType.Error, delegate
            {
                agent.Move(new Vector3(1, 0, 0));
                Assert.IsTrue(float.IsPositiveInfinity(agent.remainingDistance));
                Assert.IsFalse(agent.SetDestination(new Vector3(1, 0, 1)));
            });
            CollectionAssert.AreEqual(new[]
            {
                "\"Move\" can only be called on an active agent that has been placed on a NavMesh.",
                "\"GetRemainingDistance\" can only be called on an active agent that has been placed on a NavMesh.",
                "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.",
            }, errors);
            Assert.AreEqual(Vector3.zero, agent.transform.position);

            // Settings are kept in their ranges.
            agent.speed = -3;
            Assert.AreEqual(0f, agent.speed);
            agent.speed = 1e20f;
            Assert.AreEqual(1e15f, agent.speed);
            agent.avoidancePriority = 150;
            Assert.AreEqual(99, agent.avoidancePriority);
            agent.acceleration = -1;
            Assert.AreEqual(0f, agent.acceleration);
            agent.height = 0;
            Assert.AreEqual(1e-5f, agent.height);
        }

        // Every member of an agent outside the crowd: the operations that need the crowd log their
        // own name and give their neutral answer, hits and path records as the caller held them;
        // the rest answer silently from the Transform or with zero.
        [Test]
        public void EveryMemberOfAnAgentOutsideTheCrowdGivesItsNeutralAnswer()
        {
            NavMeshAgent agent = null;
            Logged(LogType.Warning, delegate { agent = Make("Agent", typeof(NavMeshAgent)).GetComponent<NavMeshAgent>(); });
            agent.transform.position = new Vector3(2, 3, 4);
            NavMeshHit held = new NavMeshHit();
            held.position = new Vector3(7, 8, 9);
            held.distance = 6;
            held.mask = 5;
            held.hit = true;
            NavMeshPath searched = new NavMeshPath();
            var hits = new List<NavMeshHit>();
            var answers = new List<object>();
            List<string> errors = Logged(LogType.Error, delegate
            {
                answers.Add(agent.SetDestination(new Vector3(1, 0, 1)));
                agent.destination = new Vector3(1, 0, 1);
                agent.Stop();
                agent.Stop(true);
                agent.Resume();
                agent.ResetPath();
                agent.CompleteOffMeshLink();
                answers.Add(agent.SetPath(new NavMeshPath()));
                NavMeshHit hit = held;
                answers.Add(agent.FindClosestEdge(out hit));
                hits.Add(hit);
                hit = held;
                answers.Add(agent.Raycast(new Vector3(1, 0, 1), out hit));
                hits.Add(hit);
                answers.Add(agent.CalculatePath(new Vector3(1, 0, 1), searched));
                hit = held;
                answers.Add(agent.SamplePathPosition(-1, 5, out hit));
                hits.Add(hit);
                agent.SetLayerCost(3, 2);
                answers.Add(agent.GetLayerCost(3));
                agent.SetLayerCost(32, 2);
                answers.Add(agent.GetLayerCost(-1));
                answers.Add(agent.remainingDistance);
            });
            string[] names = { "SetDestination", "SetDestination", "Stop", "Stop", "Resume", "ResetPath", "CompleteOffMeshLink", "SetPath",
                               "DistanceToEdge", "Raycast", "CalculatePolygonPath", "SamplePathPosition", "SetLayerCost", "GetLayerCost" };
            var expected = new List<string>();
            foreach (string name in names)
                expected.Add("\"" + name + "\" can only be called on an active agent that has been placed on a NavMesh.");
            expected.Add("Index out of bounds");
            expected.Add("Index out of bounds");
            expected.Add("\"GetRemainingDistance\" can only be called on an active agent that has been placed on a NavMesh.");
            CollectionAssert.AreEqual(expected, errors);
            CollectionAssert.AreEqual(new object[] { false, false, false, false, false, false, 0f, 0f, float.PositiveInfinity }, answers);
            foreach (NavMeshHit hit in hits)
            {
                Assert.AreEqual(held.position, hit.position, "the hit is not written");
                Assert.AreEqual(6f, hit.distance);
                Assert.AreEqual(5, hit.mask);
                Assert.IsTrue(hit.hit);
            }
            Assert.AreEqual(NavMeshPathStatus.Invalid, searched.status);

            errors = Logged(LogType.Error, delegate
            {
                Vector3 at = new Vector3(2, 3, 4);
                Assert.AreEqual(Vector3.zero, agent.velocity);
                agent.velocity = new Vector3(1, 0, 0);
                Assert.AreEqual(Vector3.zero, agent.velocity);
                Assert.AreEqual(at, agent.nextPosition);
                agent.nextPosition = new Vector3(9, 0, 9);
                Assert.AreEqual(at, agent.nextPosition);
                Assert.AreEqual(at, agent.transform.position);
                Assert.AreEqual(at, agent.steeringTarget);
                Assert.AreEqual(Vector3.zero, agent.desiredVelocity);
                Assert.IsTrue(float.IsPositiveInfinity(agent.destination.x), "never in the crowd: the stored destination");
                Assert.IsFalse(agent.isOnOffMeshLink);
                agent.ActivateCurrentOffMeshLink(true);
                foreach (OffMeshLinkData data in new[] { agent.currentOffMeshLinkData, agent.nextOffMeshLinkData })
                {
                    Assert.IsFalse(data.valid);
                    Assert.IsFalse(data.activated);
                    Assert.AreEqual(Vector3.zero, data.startPosition);
                    Assert.AreEqual(Vector3.zero, data.endPosition);
                    Assert.IsNull(data.offMeshLink);
                }
                Assert.IsFalse(agent.hasPath);
                Assert.IsFalse(agent.pathPending);
                Assert.IsFalse(agent.isPathStale);
                Assert.AreEqual(NavMeshPathStatus.Invalid, agent.pathStatus);
                Assert.AreEqual(NavMeshPathStatus.Invalid, agent.path.status);
                Assert.AreEqual(0, agent.path.corners.Length);
                Assert.AreEqual(-1, agent.walkableMask);
                Assert.IsFalse(agent.Warp(new Vector3(1, 0, 1)), "no mesh to stand on");
            });
            CollectionAssert.IsEmpty(errors);

            // A destroyed component: every member, static companions included, raises with no text.
            Object.DestroyImmediate(agent);
            var members = new System.Action[]
            {
                () => { float ignored = agent.speed; },
                () => agent.speed = 1,
                () => agent.SetDestination(Vector3.zero),
                () => { Vector3 ignored = agent.velocity; },
                () => agent.Move(Vector3.one),
                () => agent.Stop(),
                () => { NavMeshPath ignored = agent.path; },
                () => { NavMeshHit hit; agent.Raycast(Vector3.one, out hit); },
            };
            foreach (System.Action member in members)
            {
                var raised = Assert.Throws<System.NullReferenceException>(() => member());
                Assert.AreEqual("", raised.Message);
            }
        }

        [Test]
        public void ObstaclesAndLinksWithoutAMeshKeepTheirFields()
        {
            GameObject made = Make("Obstacle", typeof(NavMeshObstacle), typeof(OffMeshLink));
            NavMeshObstacle obstacle = made.GetComponent<NavMeshObstacle>();
            obstacle.radius = 0;
            Assert.AreEqual(1e-5f, obstacle.radius);
            obstacle.height = 3;
            Assert.AreEqual(3f, obstacle.height);
            OffMeshLink link = made.GetComponent<OffMeshLink>();
            Assert.IsTrue(link.activated);
            Assert.AreEqual(-1f, link.costOverride);
            link.costOverride = -5;
            Assert.AreEqual(-5f, link.costOverride);
            link.activated = false;
            Assert.IsFalse(link.activated);
            Assert.IsFalse(link.occupied);
        }

        // The physics step hands every awake body's velocity to an obstacle on its game object; a
        // sleeping body hands nothing, so what a script set stays.
        [Test]
        public void AnObstacleTakesItsRigidBodysVelocityAfterEachStep()
        {
            GameObject crate = Make("Crate", typeof(BoxCollider), typeof(Rigidbody), typeof(NavMeshObstacle));
            Rigidbody body = crate.GetComponent<Rigidbody>();
            NavMeshObstacle obstacle = crate.GetComponent<NavMeshObstacle>();
            body.useGravity = false;
            body.velocity = new Vector3(2, 0, -1);
            PhysicsHost.Step(1);
            Vector3 taken = obstacle.velocity;
            Assert.AreEqual(body.velocity.x, taken.x, 1e-5f);
            Assert.AreEqual(body.velocity.z, taken.z, 1e-5f);
            Assert.AreEqual(2f, taken.x, 0.05f);

            body.Sleep();
            obstacle.velocity = new Vector3(9, 9, 9);
            PhysicsHost.Step(1);
            Assert.IsTrue(body.IsSleeping());
            Assert.AreEqual(9f, obstacle.velocity.x);
        }
    }
}
