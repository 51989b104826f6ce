using System;
using System.Collections;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // The coroutine and invoke entry points as scripts see them: results and misuse.
    [TestFixture]
    public class MonoBehaviourApiTests
    {
        GameObject m_Made;
        CoroutineHost m_Host;

        [SetUp]
        public void MakeHost()
        {
            m_Made = new GameObject("Host", typeof(CoroutineHost));
            m_Host = m_Made.GetComponent<CoroutineHost>();
        }

        [TearDown]
        public void DestroyHost()
        {
            Object.DestroyImmediate(m_Made);
        }

        [Test]
        public void StartCoroutineRunsTheFirstStepAndReturnsAHandleOnlyWhileItRuns()
        {
            Assert.IsNotNull(m_Host.StartCoroutine(m_Host.Counting()));
            Assert.AreEqual(1, m_Host.steps);
            Assert.IsNull(m_Host.StartCoroutine(m_Host.Finishing()));
            Assert.IsNull(m_Host.StartCoroutine("Finishing"));
            Assert.AreEqual(3, m_Host.steps);
            m_Host.StopAllCoroutines();
        }

        [Test]
        public void ANullEnumeratorOrNameRaisesNullReference()
        {
            var byEnumerator = Assert.Throws<NullReferenceException>(() => m_Host.StartCoroutine((IEnumerator)null));
            Assert.AreEqual("(null)", byEnumerator.Message);
            var byName = Assert.Throws<NullReferenceException>(() => m_Host.StartCoroutine((string)null));
            Assert.AreEqual("(null)", byName.Message);
        }

        [Test]
        public void ADestroyedBehaviourRaisesNullReference()
        {
            CoroutineHost host = m_Host;
            Object.DestroyImmediate(host);
            Assert.Throws<NullReferenceException>(() => host.Invoke("Target", 0.0f));
            Assert.Throws<NullReferenceException>(() => host.StartCoroutine("Counting"));
            Assert.Throws<NullReferenceException>(() => host.StopAllCoroutines());
        }

        [Test]
        public void UseGUILayoutIsOnUntilSwitchedOff()
        {
            Assert.IsTrue(m_Host.useGUILayout);
            m_Host.useGUILayout = false;
            Assert.IsFalse(m_Host.useGUILayout);
        }
    }
}
