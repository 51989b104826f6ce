using System;

namespace KorvaNet
{
    // Smooths the motion of an object whose position and velocity arrive now and then: the
    // target (the last report, moved on by dead reckoning), a follower that chases it in
    // straight lines and snaps onto it when the gap grows, and a point on a cubic Bézier curve
    // from where the object was shown to where the target is predicted to be. Times in seconds.
    public class MotionFollower
    {
        static readonly double s_CosOneDegree = Math.Cos(Math.PI / 180);

        readonly Vector3[] m_Points = new Vector3[4];
        Vector3 m_TargetPosition, m_TargetVelocity, m_FollowerPosition, m_FollowerVelocity, m_Acceleration;
        double m_FollowDuration = 0.2;
        bool m_Started;
        double m_TimeSinceReport;
        bool m_AutoFollowDuration = true;
        double m_SplineElapsed, m_SplineLength;
        Vector3 m_SplineVelocity, m_SplinePosition;
        double m_SnapDistanceSquared;

        double HandleLength { get { return Math.Max(0.01, 0.66 * m_FollowDuration); } }
        public double CurveLength { get { return 1.1 * m_FollowDuration; } }
        public double ReportTimeout { get { return Math.Max(0.1, 2 * m_FollowDuration); } }

        Vector3 ClampedSplineVelocity
        {
            get
            {
                double limit = m_TargetVelocity.Length;
                if (!(m_SplineVelocity.Length > limit))
                    return m_SplineVelocity;
                return Vector3.Normalize(m_SplineVelocity) * limit;
            }
        }

        public Vector3 TargetPosition
        {
            get { return m_TargetPosition; }
            set { SetTarget(value, m_TargetVelocity); }
        }

        public Vector3 TargetVelocity
        {
            get { return m_TargetVelocity; }
            set { SetTarget(m_TargetPosition, value); }
        }

        public Vector3 FollowerPosition
        {
            get { return m_FollowerPosition; }
            set { SetFollower(value, m_FollowerVelocity); }
        }

        public Vector3 FollowerVelocity
        {
            get { return m_FollowerVelocity; }
            set { SetFollower(m_FollowerPosition, value); }
        }

        public Vector3 SplinePosition { get { return m_SplinePosition; } }
        public Vector3 SplineVelocity { get { return m_SplineVelocity; } }

        public Vector3 Acceleration
        {
            get { return m_Acceleration; }
            set { m_Acceleration = value; }
        }

        // Takes a new value only while the duration does not adapt by itself.
        public double FollowDuration
        {
            get { return m_FollowDuration; }
            set
            {
                if (!m_AutoFollowDuration)
                    m_FollowDuration = value;
            }
        }

        public bool AutoFollowDuration
        {
            get { return m_AutoFollowDuration; }
            set { m_AutoFollowDuration = value; }
        }

        // 0 or less: no distance limit.
        public double SnapDistance
        {
            set { m_SnapDistanceSquared = Math.Pow(value, 2); }
        }

        public double SnapDistanceSquared { get { return m_SnapDistanceSquared; } }

        public bool BeforeFirstFrame { get { return !m_Started; } }

        public void GetTarget(out Vector3 position, out Vector3 velocity)
        {
            position = m_TargetPosition;
            velocity = m_TargetVelocity;
        }

        public void GetFollower(out Vector3 position, out Vector3 velocity)
        {
            position = m_FollowerPosition;
            velocity = m_FollowerVelocity;
        }

        public void SetTarget(Vector3 position, Vector3 velocity)
        {
            bool changed = position != m_TargetPosition || velocity != m_TargetVelocity;
            if (!m_Started)
            {
                m_FollowerPosition = position;
                m_FollowerVelocity = velocity;
            }
            if (m_AutoFollowDuration && m_TimeSinceReport > 0)
                m_FollowDuration += (1.3 * m_TimeSinceReport - m_FollowDuration) * 0.8;
            m_TimeSinceReport = 0;
            if (changed && m_TargetVelocity.Length > 0)
            {
                Vector3 oldEnd = m_TargetPosition + m_TargetVelocity * m_FollowDuration;
                Vector3 newEnd = position + velocity * m_FollowDuration;
                Vector3 gap = newEnd - oldEnd;
                if (Vector3.Dot(-Vector3.Normalize(gap), Vector3.Normalize(velocity)) > s_CosOneDegree
                    && gap.Length / m_TargetVelocity.Length < 0.1)
                    position = position - gap;
            }
            m_TargetPosition = position;
            m_TargetVelocity = velocity;
            if (!changed)
                return;
            Vector3 end = position + velocity * m_FollowDuration;
            m_Points[0] = m_SplinePosition;
            m_Points[1] = m_SplinePosition + ClampedSplineVelocity * HandleLength;
            m_Points[2] = end - velocity * HandleLength;
            m_Points[3] = end;
            m_SplineElapsed = 0;
            m_SplineLength = CurveLength;
        }

        public void SetFollower(Vector3 position, Vector3 velocity)
        {
            bool changed = false;
            if (position != m_FollowerPosition)
            {
                m_FollowerPosition = position;
                changed = true;
            }
            if (velocity != m_FollowerVelocity)
            {
                m_FollowerVelocity = velocity;
                changed = true;
            }
            if (!changed)
                return;
            m_Points[0] = position;
            m_Points[1] = position + velocity * HandleLength;
            m_SplineElapsed = 0;
            m_SplineLength = CurveLength;
        }

        void SnapFollower()
        {
            m_FollowerPosition = m_TargetPosition;
            m_FollowerVelocity = m_TargetVelocity;
            m_Points[0] = m_TargetPosition;
            m_Points[1] = m_TargetPosition + m_TargetVelocity * HandleLength;
            m_SplineElapsed = m_SplineLength = CurveLength;
        }

        public void Advance(double elapsed)
        {
            if (m_SnapDistanceSquared > 0 && (m_TargetPosition - m_FollowerPosition).LengthSquared > m_SnapDistanceSquared)
                SnapFollower();
            else
            {
                double before = (m_TargetPosition - m_FollowerPosition).Length;
                m_TargetVelocity += m_Acceleration * elapsed;
                m_TargetPosition += m_TargetVelocity * elapsed;
                m_TimeSinceReport += elapsed;
                double remaining = Math.Max(m_FollowDuration - m_TimeSinceReport, elapsed);
                // With nothing left to cover in no time, the follower keeps the target's pace.
                m_FollowerVelocity = remaining > 0
                    ? (m_TargetPosition + m_TargetVelocity * remaining - m_FollowerPosition) / remaining
                    : m_TargetVelocity;
                if (m_FollowerVelocity.Length < m_TargetVelocity.Length)
                    m_FollowerVelocity.SetLength(m_TargetVelocity.Length);
                m_FollowerVelocity += m_Acceleration * elapsed;
                m_FollowerPosition += m_FollowerVelocity * elapsed;
                if ((m_TargetPosition - m_FollowerPosition).Length > before)
                    SnapFollower();
            }
            m_Started = true;
            if (!(m_SplineElapsed >= m_SplineLength))
            {
                double f = m_SplineElapsed / m_SplineLength;
                Vector3 a = Vector3.Lerp(m_Points[0], m_Points[1], f);
                Vector3 b = Vector3.Lerp(m_Points[1], m_Points[2], f);
                Vector3 c = Vector3.Lerp(m_Points[2], m_Points[3], f);
                Vector3 point = Vector3.Lerp(Vector3.Lerp(a, b, f), Vector3.Lerp(b, c, f), f);
                if (elapsed > 0)
                    m_SplineVelocity = (point - m_SplinePosition) / elapsed;
                m_SplinePosition = point;
                m_SplineElapsed += elapsed;
            }
            else
            {
                m_SplinePosition = m_TargetPosition;
                m_SplineVelocity = m_TargetVelocity;
            }
        }
    }
}
